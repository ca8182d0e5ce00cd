// The group's side on a big upload folder: 10,000 application files made by the program's own
// save code (a few broken), listed by --review on an 80x25 pseudo-terminal and exported by
// --export, beside `ls -l` and `cat` of the same folder. Every figure is wall time from the start
// of the process to its end (for --review: to the list's first row on the screen), the best and
// the median of several runs.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "forms/application_file.h"
#include "forms/application_form.h"
#include "pty_child.h"
#include "review/application_folder.h"
#include "review/list_order.h"
#include "vt_model.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

double Ms_Since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The folder: every kind in turn, handles whose first four characters (those the name keeps)
// differ, so no file replaces another; one in a hundred cut short and one in a thousand with LF
// line ends.
std::size_t Make_Folder(const fs::path& dir, int files) {
  const forms::ApplicationForm* forms[] = {&forms::CoderForm, &forms::CourierForm,
                                           &forms::MemberForm, &forms::DistroForm,
                                           &forms::HqBoardForm};
  std::size_t bytes = 0;
  for (int i = 0; i < files; ++i) {
    const forms::ApplicationForm& form = *forms[i % 5];
    std::vector<std::string> answers(form.fields.size());
    constexpr std::string_view Digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string handle;
    for (int n = i, k = 0; k < 4; ++k, n /= 36) handle.insert(handle.begin(), Digits[n % 36]);
    answers[0] = handle + " Zap";
    for (std::size_t f = 1; f < answers.size(); ++f)
      answers[f] = std::string(form.fields[f].mask.size() * (f % 3) / 3, 'a' + f % 26);
    if (const auto failure = forms::Write_Application_File(form, answers, dir)) {
      std::fprintf(stderr, "review bench: cannot save: %s\n", failure->reason.c_str());
      std::exit(1);
    }
    const fs::path path = forms::Application_File_Path(form, answers, dir);
    if (i % 100 == 7) fs::resize_file(path, 10);
    if (i % 1000 == 9) {
      std::string content = forms::Application_File_Content(answers);
      std::erase(content, '\r');
      FILE* f = std::fopen(path.c_str(), "wb");
      std::fwrite(content.data(), 1, content.size(), f);
      std::fclose(f);
    }
  }
  int count = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    bytes += entry.file_size();
    ++count;
  }
  if (count != files) {
    std::fprintf(stderr, "review bench: %d files made, %d in the folder\n", files, count);
    std::exit(1);
  }
  return bytes;
}

// Runs argv with standard output to /dev/null; the wall time to its end, in ms.
double Run_To_Null(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const Clock::time_point start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execvp(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  const double ms = Ms_Since(start);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "review bench: %s failed\n", argv[0].c_str());
    std::exit(1);
  }
  return ms;
}

// `vkcappgen --review DIR` on an 80x25 pty: from the start to the list's newest file on the
// screen; then Alt-X.
double Review_On_Pty(const std::string& program, const std::string& dir,
                     const std::string& newest) {
  int master = -1;
  const Clock::time_point start = Clock::now();
  const pid_t pid = bench::Start_In_Pty({program, "--quiet", "--review", dir}, master);
  if (pid < 0) std::exit(1);
  vt::Screen screen(80, 25);
  double shown = -1;
  const Clock::time_point give_up = start + std::chrono::seconds(20);
  while (shown < 0 && Clock::now() < give_up) {
    pollfd fd{master, POLLIN, 0};
    if (poll(&fd, 1, 100) <= 0) continue;
    char buffer[65536];
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) break;
    screen.Feed(std::string_view(buffer, static_cast<std::size_t>(n)));
    if (const std::string answers = screen.Take_Answers(); !answers.empty()) [[maybe_unused]]
      const ssize_t w = write(master, answers.data(), answers.size());
    if (screen.Row_Text(4).find(newest) != std::string::npos) shown = Ms_Since(start);
  }
  [[maybe_unused]] const ssize_t w = write(master, "\x1bx", 2);
  int status = 0;
  for (int i = 0; i < 100 && waitpid(pid, &status, WNOHANG) == 0; ++i) {
    char buffer[65536];
    pollfd fd{master, POLLIN, 0};
    if (poll(&fd, 1, 20) > 0 && read(master, buffer, sizeof buffer) <= 0) break;
  }
  if (waitpid(pid, &status, WNOHANG) == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  close(master);
  if (shown < 0) {
    std::fprintf(stderr, "review bench: the list never showed %s:\n", newest.c_str());
    for (int r = 0; r < 25; ++r) std::fprintf(stderr, "  %s\n", screen.Row_Text(r).c_str());
    std::exit(1);
  }
  return shown;
}

// The bytes argv writes to its standard output.
std::size_t Output_Bytes(const std::string& command) {
  std::size_t bytes = 0;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[65536];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) bytes += n;
    pclose(pipe);
  }
  return bytes;
}

struct Figures {
  double best, median;
};

Figures Measure(int runs, const std::function<double()>& once) {
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) ms.push_back(once());
  std::sort(ms.begin(), ms.end());
  return {ms.front(), ms[ms.size() / 2]};
}

void Report(const char* what, Figures f, double goal = 0) {
  std::printf("  %-44s %8.1f ms best %8.1f ms median", what, f.best, f.median);
  if (goal > 0) std::printf("   (goal %.0f ms: %s)", goal, f.median < goal ? "met" : "MISSED");
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  const std::string program = argc > 1 ? argv[1] : "./build/release/vkcappgen";
  const int files = argc > 2 ? std::atoi(argv[2]) : 10000;
  const int runs = argc > 3 ? std::atoi(argv[3]) : 7;
  std::string pattern = (fs::temp_directory_path() / "vkc-review-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return 1;
  const fs::path dir = pattern;
  const std::size_t bytes = Make_Folder(dir, files);

  std::vector<std::string> cat = {"cat"};
  for (const auto& entry : fs::directory_iterator(dir)) cat.push_back(entry.path().string());
  std::sort(cat.begin() + 1, cat.end());

  // The newest file, as the list shows it first.
  std::string error;
  const auto folder = review::Read_Application_Folder(dir.string(), error);
  const auto order = review::Sorted(folder->applications, review::SortKey::Date);
  const std::string newest = folder->applications[static_cast<std::size_t>(order[0])].file_name;

  std::printf("Review bench: %d application files, %zu bytes, in %s; %d runs each\n", files, bytes,
              dir.c_str(), runs);
  // Warm the page cache once, as every figure below then reads from it.
  Run_To_Null(cat);
  Report("ls -l DIR", Measure(runs, [&] { return Run_To_Null({"ls", "-l", dir.string()}); }));
  Report("cat DIR/*", Measure(runs, [&] { return Run_To_Null(cat); }));
  Report("vkcappgen --export DIR (CSV)",
         Measure(runs,
                 [&] {
                   return Run_To_Null({program, "--export", dir.string()});
                 }),
         1000);
  Report("vkcappgen --export DIR --format json",
         Measure(runs,
                 [&] {
                   return Run_To_Null({program, "--export", dir.string(), "--format", "json"});
                 }),
         1000);
  Report("vkcappgen --review DIR, start to list shown",
         Measure(runs, [&] { return Review_On_Pty(program, dir.string(), newest); }), 500);
  Report("  of which: reading the folder (in process)", Measure(runs, [&] {
           const Clock::time_point start = Clock::now();
           std::string e;
           const auto f = review::Read_Application_Folder(dir.string(), e);
           return Ms_Since(start) + (f ? 0.0 : 1e9);
         }));
  Report("  of which: sorting newest first (in process)", Measure(runs, [&] {
           const Clock::time_point start = Clock::now();
           const auto o = review::Sorted(folder->applications, review::SortKey::Date);
           return Ms_Since(start) + (o.empty() ? 1e9 : 0.0);
         }));
  std::printf("  the export's size: %zu bytes of CSV, %zu bytes of JSON\n",
              Output_Bytes(program + " --export " + dir.string() + " 2>/dev/null"),
              Output_Bytes(program + " --export " + dir.string() + " --format json 2>/dev/null"));
  if (!std::getenv("VKC_KEEP_BENCH_FOLDER")) fs::remove_all(dir);
  return 0;
}
