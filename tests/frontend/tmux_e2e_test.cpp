// The real program in a real terminal emulator (tmux): what it shows, which keys arrive, and
// that every way out gives the terminal back. Skipped where tmux is not installed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "frontend/core/ansi/cell_encoding.h"
#include "frontend/terminal/terminal_host.h"
#include "frontend/terminal/terminal_profile.h"
#include "images/screen_images.h"
#include "pc/machine.h"
#include "pc/pc_keys.h"
#include "support/tmux_session.h"
#include "text/cp437.h"
#include "vt_cells.h"
#include "vt_model.h"

namespace {

using namespace std::chrono_literals;

std::string Shell_Output(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  ::pclose(pipe);
  return out;
}

// The program, next to the test binary's folder as the build lays them out; a helper beside it.
std::string Program_Path() {
  return test::Built_Program("vkcappgen");
}
std::string Helper_Path(const std::string& name) {
  const std::string tests = test::Built_Program("tests");
  return tests + "/" + name;
}

std::string Quote(const std::string& s) {
  return test::Shell_Quote(s);
}

// Ended: no such process, or one that only waits to be reaped (an orphan's reaper may not care).
bool Gone(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return true;
  const auto close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
}

bool Eventually(const std::function<bool()>& condition, std::chrono::milliseconds limit = 5000ms) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < until) {
    if (condition()) return true;
    std::this_thread::sleep_for(10ms);
  }
  return condition();
}

// A file's bytes as they are now.
std::string File_Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// One tmux server of its own, with one window running `command`; a tmux command that fails is
// a failure of the test, said as such.
class Tmux : public test::TmuxSession {
 public:
  Tmux(int columns, int rows, const std::string& command, const std::string& env = "")
      : TmuxSession(columns, rows, command, env) {
    if (!Started()) ADD_FAILURE() << Failure();
  }

  std::string Do(const std::string& args) const {
    std::string out;
    if (!Run(args, &out)) ADD_FAILURE() << "tmux " << args << " failed: " << out;
    return out;
  }
  void Keys(const std::string& names) { Do("send-keys -t t " + names); }

  // The pane's output from now on goes to `log`; Close_Log() ends it once everything shown so
  // far is in the file.
  void Log_To(const std::string& log) {
    log_ = log;
    std::remove((log + ".done").c_str());
    Do("pipe-pane -t t -O " + Quote("cat > " + log + "; touch " + log + ".done"));
  }
  std::string Close_Log() {
    Do("pipe-pane -t t");
    EXPECT_TRUE(Eventually([&] { return std::ifstream(log_ + ".done").good(); }));
    const std::string bytes = File_Bytes(log_);
    std::remove(log_.c_str());
    std::remove((log_ + ".done").c_str());
    return bytes;
  }

  // The pane as a screen model fed with tmux's own rendering of it.
  vt::Screen Screen() const {
    const int columns = std::atoi(Flags("#{pane_width}").c_str());
    const int rows = std::atoi(Flags("#{pane_height}").c_str());
    vt::Screen screen(columns, rows);
    std::string capture = Do("capture-pane -e -p -N -t t");
    std::string fed;
    // tmux carries colours over from one line to the next.
    for (char c : capture) fed += c == '\n' ? std::string("\r\n") : std::string(1, c);
    screen.Feed("\x1b[?7l");
    screen.Feed(fed.substr(0, fed.size() > 2 ? fed.size() - 2 : 0));
    return screen;
  }
  std::string Row(int row) const { return Screen().Row_Text(row); }

 private:
  std::string log_;
};

using test::Ansi;
using test::Expect_Cells;

using frontend::core::Colours;

// The colour number a terminal model shows for a BIOS colour in each of the program's colour forms.
int Colour_In(Colours colours, int bios) {
  if (colours == Colours::Indexed256) return frontend::core::Vga_Indexed[bios];
  if (colours == Colours::TrueColour) {
    const std::uint32_t rgb = frontend::core::Vga_Palette[bios];
    return vt::Rgb(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF);
  }
  return bios >= 8 ? 8 + Ansi(bios - 8) : Ansi(bios);
}

// In tmux, whose own terminal type (tmux-256color) has 256 colours, the program draws in them.
int In_Tmux(int bios) {
  return Colour_In(Colours::Indexed256, bios);
}

const std::string_view Status_Text =
    "         Slap Enter Over Your Choice to Fill Out An App          ";

void Expect_Main_Menu(const vt::Screen& s, int left, int top, int bar,
                      Colours colours = Colours::Indexed256) {
  const auto colour = [&](int bios) { return Colour_In(colours, bios); };
  Expect_Cells(s, left, top + 24, "   F1  HELP   ", colour(11), colour(3), "status help");
  Expect_Cells(s, left + 14, top + 24, "\xB3", colour(0), colour(3), "status bar");
  Expect_Cells(s, left + 15, top + 24, Status_Text, colour(11), colour(3), "status text");
  const std::string_view topics[] = {
      "CODER    - Apply as a ZyNTH Coder",    "COURiER  - Apply as a VaRKuLoN Courier",
      "MEMBER   - Apply as a MaLeFiK Member", "PAY SiTE - Apply to VKC as a Pay Site",
      "DiSTRO   - Apply to VKC as a Distro",  "HQ BOARD - Apply to VKC as a HQ Board"};
  for (int i = 0; i < 6; ++i) {
    const bool lit = i + 1 == bar;
    Expect_Cells(s, left + 22, top + 17 + i, topics[i], colour(lit ? 15 : 7), colour(lit ? 1 : 0),
                 "topic");
  }
  Expect_Cells(s, left + 21, top + 17 + bar - 1, "\x10", colour(11), colour(1), "mark");
}

class TerminalTmux : public testing::Test {
 protected:
  void SetUp() override {
    if (!test::Have_Tmux()) GTEST_SKIP() << "tmux is not installed";
    program_ = Program_Path();
    struct stat st {};
    if (::stat(program_.c_str(), &st) != 0) GTEST_SKIP() << "no program at " << program_;
  }
  bool Menu_Up(const Tmux& t, int top = 0) const {
    return t.Row(top + 24).find("Slap Enter") != std::string::npos;
  }
  std::string program_;
};

TEST_F(TerminalTmux, MenuAndStatusLineInTheirGlyphsAndColours) {
  struct Case {
    int columns, rows;
    std::string env;
    Colours colours = Colours::Indexed256;
    std::string options = "";
  };
  // The C locale, or none, still gets the glyphs as UTF-8.
  for (const Case& c : {Case{80, 25, ""}, Case{100, 30, ""},
                        Case{80, 25, "COLORTERM=truecolor", Colours::TrueColour},
                        Case{100, 30, "", Colours::Sixteen, " --16-colors"},
                        Case{80, 25, "LC_ALL=C LANG=C"}, Case{80, 25, "LC_ALL= LANG= LC_CTYPE="}}) {
    Tmux t(c.columns, c.rows, program_ + c.options, c.env);
    const int left = (c.columns - 80) / 2, top = (c.rows - 25) / 2;
    ASSERT_TRUE(Eventually([&] { return Menu_Up(t, top); })) << t.Do("capture-pane -p -t t");
    Expect_Main_Menu(t.Screen(), left, top, 1, c.colours);
    EXPECT_EQ(t.Flags("#{alternate_on} #{mouse_sgr_flag} #{mouse_all_flag}"), "1 1 1");
    if (c.columns == 100) {  // the margins are black, as the page's own black
      const vt::Screen s = t.Screen();
      for (const auto& [column, row] : {std::pair{0, 0}, {99, 29}, {9, 10}, {90, 10}}) {
        EXPECT_EQ(s.At(column, row).ch, U' ') << column << "," << row;
        EXPECT_EQ(s.At(column, row).pen.back, Colour_In(c.colours, 0)) << column << "," << row;
      }
    }
  }
}

TEST_F(TerminalTmux, KeysAndTheMouseMoveTheLightBar) {
  Tmux t(100, 30, program_);
  ASSERT_TRUE(Eventually([&] { return Menu_Up(t, 2); }));
  const auto bar_at = [&](int bar) {
    return Eventually(
        [&] { return t.Screen().At(10 + 22, 2 + 17 + bar - 1).pen.back == In_Tmux(1); });
  };
  t.Keys("Down");
  EXPECT_TRUE(bar_at(2));
  t.Keys("End");
  EXPECT_TRUE(bar_at(6));
  t.Keys("Home");
  EXPECT_TRUE(bar_at(1));
  t.Keys("Escape");  // Esc on the main menu goes to the last topic
  EXPECT_TRUE(bar_at(6));
  t.Keys("Up");
  EXPECT_TRUE(bar_at(5));
  // The mouse, moved one row up from wherever it is: in two reports, read together or apart.
  t.Keys("-l " + Quote("\x1b[<35;50;10M"));
  t.Wait_Input_Taken();
  t.Keys("-l " + Quote("\x1b[<35;50;9M"));
  EXPECT_TRUE(bar_at(4));
  Expect_Main_Menu(t.Screen(), 10, 2, 4);
}

// A button held down while keys come, or let go while the terminal is too small, must not cost
// the program its keys: once the button is up, the next key is answered.
TEST_F(TerminalTmux, AButtonHeldWhileKeysArriveLeavesTheProgramAnswering) {
  const std::string press = "\x1b[<2;10;10M", release = "\x1b[<2;10;10m";  // the right button
  struct Case {
    std::vector<std::string> pieces;  // sent one after another, each read before the next
    bool shrink_before_release = false;
  };
  const Case cases[] = {
      {{press, "aAa", release}},
      {{press, "\x1b[B", "\x1b[Z", "\x1b[B", release}},
      {{press, "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p",
        release}},
      {{press + std::string(31, 'x') + release}},
      {{press, release}, true},
  };
  for (const Case& c : cases) {
    Tmux t(80, 25, program_);
    ASSERT_TRUE(Eventually([&] { return Menu_Up(t); }));
    const auto bar_at = [&](int bar) {
      return Eventually([&] { return t.Screen().At(22, 17 + bar - 1).pen.back == In_Tmux(1); });
    };
    for (std::size_t i = 0; i < c.pieces.size(); ++i) {
      if (c.shrink_before_release && i + 1 == c.pieces.size()) {
        t.Do("resize-window -t t -x 40 -y 10");
        ASSERT_TRUE(Eventually(
            [&] { return t.Do("capture-pane -p -t t").find("80x25") != std::string::npos; }));
      }
      t.Keys("-l " + Quote(c.pieces[i]));
      t.Wait_Input_Taken();
    }
    if (c.shrink_before_release) t.Do("resize-window -t t -x 80 -y 25");
    // The right button on the main menu goes to the last topic; End goes there too, in case
    // the keys before moved the bar. Then Home must be answered.
    t.Keys("End");
    ASSERT_TRUE(bar_at(6)) << c.pieces.front() << c.pieces[1];
    t.Keys("Home");
    EXPECT_TRUE(bar_at(1)) << c.pieces.front() << c.pieces[1];
  }
}

// A terminal that cannot show the page is refused with one line before anything is sent,
// whatever its name's case; an unset TERM, or one without a terminfo entry, still runs as an
// ANSI terminal.
TEST_F(TerminalTmux, ADumbTerminalIsRefusedBeforeAnythingIsSent) {
  for (const char* term : {"dumb", "DUMB", "vt52"}) {
    const std::string log =
        testing::TempDir() + "vkc-dumb-" + std::to_string(::getpid()) + "-" + term;
    // The program starts only once its output is logged: the pane waits for the test's word.
    // Only the program gets the TERM (tmux itself refuses some of them).
    Tmux t(80, 25,
           "sh -c " + Quote("tmux wait-for logged; TERM=" + std::string(term) + " " + program_ +
                            "; echo rc=$?; sleep 30"));
    t.Log_To(log);
    t.Do("wait-for -S logged");
    ASSERT_TRUE(Eventually([&] { return t.Row(1).starts_with("rc="); })) << term << t.Row(0);
    EXPECT_EQ(t.Row(0).substr(0, 29), "vkcappgen: needs a terminal w") << term;
    EXPECT_EQ(t.Row(1).substr(0, 4), "rc=1") << term;
    const std::string bytes = t.Close_Log();
    EXPECT_NE(bytes.find("rc=1"), std::string::npos) << bytes;
    EXPECT_EQ(bytes.find('\x1b'), std::string::npos) << term << ": " << bytes;
    EXPECT_EQ(t.Flags("#{alternate_on} #{mouse_any_flag}"), "0 0") << term;
  }

  Tmux unset(80, 25, "env -u TERM " + program_);
  EXPECT_TRUE(Eventually([&] { return Menu_Up(unset); }));
  Tmux unknown(80, 25, "env TERM=no-such-terminal " + program_);
  EXPECT_TRUE(Eventually([&] { return Menu_Up(unknown); }));
}

// Help and version that cannot be written are a failure, said on standard error.
TEST(TerminalProgram, HelpOrVersionThatCannotBeWrittenFails) {
  const std::string program = Program_Path();
  struct stat st {};
  if (::stat(program.c_str(), &st) != 0 || ::stat("/dev/full", &st) != 0)
    GTEST_SKIP() << "needs the program and /dev/full";
  for (const char* option : {"--help", "--version"}) {
    const std::string err = Shell_Output(Quote(program) + " " + option + " 2>&1 >/dev/full");
    EXPECT_NE(err.find("vkcappgen: cannot write to standard output"), std::string::npos) << err;
    EXPECT_NE(std::system((Quote(program) + " " + option + " >/dev/full 2>/dev/null").c_str()), 0)
        << option;
    EXPECT_EQ(std::system((Quote(program) + " " + option + " >/dev/null").c_str()), 0) << option;
  }
}

TEST_F(TerminalTmux, KeysReachThePcWithTheirBiosWords) {
  const std::string file = testing::TempDir() + "vkc-keys-" + std::to_string(::getpid());
  std::remove(file.c_str());
  const std::string echo = Helper_Path("vkc_key_echo");
  struct stat st {};
  if (::stat(echo.c_str(), &st) != 0) GTEST_SKIP() << "no key echo helper at " << echo;
  Tmux t(80, 25, Quote(echo) + " " + Quote(file));
  ASSERT_TRUE(Eventually([&] { return t.Flags("#{alternate_on}") == "1"; }));
  struct Key {
    std::string name;  // tmux's key name, or -l and literal text
    const char* word;  // scan, character, shift flags
  };
  const Key keys[] = {
      {"F1", "3B 00 00"},
      {"F5", "3F 00 00"},
      {"F10", "44 00 00"},
      {"BTab", "0F 00 02"},
      {"IC", "52 E0 00"},
      {"DC", "53 E0 00"},
      {"Home", "47 E0 00"},
      {"End", "4F E0 00"},
      {"PPage", "49 E0 00"},
      {"NPage", "51 E0 00"},
      {"Up", "48 E0 00"},
      {"Down", "50 E0 00"},
      {"Left", "4B E0 00"},
      {"Right", "4D E0 00"},
      {"C-Left", "73 E0 04"},
      {"C-Right", "74 E0 04"},
      {"C-PPage", "84 E0 04"},
      {"C-NPage", "76 E0 04"},
      {"C-F5", "62 00 04"},
      {"M-F5", "6C 00 08"},
      {"S-Down", "50 E0 02"},
      {"S-Up", "48 E0 02"},
      {"M-a", "1E 00 08"},
      {"M-n", "31 00 08"},
      {"M-r", "13 00 08"},
      {"M-d", "20 00 08"},
      {"M-e", "12 00 08"},
      {"Escape", "01 1B 00"},
      {"Enter", "1C 0D 00"},
      {"Tab", "0F 09 00"},
      {"BSpace", "0E 08 00"},
      {"C-a", "1E 01 04"},
      {"C-z", "2C 1A 04"},
      {"Space", "39 20 00"},
      {"A", "1E 41 02"},
      {"-l \xc3\xa4", "00 84 00"},
      {"-l \xe2\x94\x80", "00 C4 00"},
      {"M-x", "2D 00 08"},
  };
  // Each key is sent once the one before has reached the PC, so that none is read as the rest
  // of another's sequence (a lone Esc waits its time first).
  std::string expected;
  const auto reached = [&] {
    return Eventually([&] { return File_Bytes(file).size() >= expected.size(); });
  };
  // Pasted text is typed, Esc and all: never Alt-X.
  t.Do("set-buffer -b p -- " + Quote("q\x1bxr"));
  t.Do("paste-buffer -p -d -b p -t t");
  expected += "10 71 00\n2D 78 00\n13 72 00\n";
  ASSERT_TRUE(reached()) << File_Bytes(file);
  for (const Key& key : keys) {
    t.Keys(key.name);
    expected += std::string(key.word) + "\n";
    ASSERT_TRUE(reached()) << key.name << ":\n" << File_Bytes(file);
  }
  EXPECT_EQ(File_Bytes(file), expected);
  std::remove(file.c_str());
}

TEST_F(TerminalTmux, AltXLeavesTheExitPictureAndThePromptOnRow15) {
  const std::string tty_before = testing::TempDir() + "vkc-stty-a-" + std::to_string(::getpid());
  const std::string tty_after = testing::TempDir() + "vkc-stty-b-" + std::to_string(::getpid());
  Tmux t(80, 25,
         "sh -c " + Quote("stty -g > " + tty_before + "; " + program_ + "; echo rc=$?; stty -g > " +
                          tty_after + "; sleep 30"));
  ASSERT_TRUE(Eventually([&] { return Menu_Up(t); }));
  t.Keys("M-x");
  ASSERT_TRUE(Eventually([&] { return t.Row(14).starts_with("rc=0"); }))
      << t.Do("capture-pane -p -t t");
  const vt::Screen s = t.Screen();
  for (int row = 0; row < 13; ++row) {
    std::string picture;
    for (int column = 0; column < 80; ++column)
      text::Append_Utf8(picture, text::Cp437_Unicode[images::ExitScreen[(row * 80 + column) * 2]]);
    std::string shown = s.Row_Text(row);
    EXPECT_EQ(shown, picture) << "row " << row + 1;
  }
  EXPECT_EQ(
      t.Flags("#{alternate_on} #{cursor_flag} #{mouse_any_flag} #{mouse_sgr_flag} #{wrap_flag}"),
      "0 1 0 0 1");
  EXPECT_TRUE(Eventually(
      [&] { return Shell_Output("cat " + tty_after) == Shell_Output("cat " + tty_before); }));
  std::remove(tty_before.c_str());
  std::remove(tty_after.c_str());
}

// Every signal whose default action ends a process (SIGKILL cannot be caught, SIGPIPE the
// program ignores, to see a closed terminal as a failed write, and SIGXFSZ, to see a file-size
// limit as a failed save), and a closed terminal.
std::vector<std::pair<std::string, int>> Ending_Signals() {
  std::vector<std::pair<std::string, int>> all = {
      {"TERM", SIGTERM},
      {"HUP", SIGHUP},
      {"INT", SIGINT},
      {"QUIT", SIGQUIT},
      {"USR1", SIGUSR1},
      {"USR2", SIGUSR2},
      {"ALRM", SIGALRM},
      {"VTALRM", SIGVTALRM},
      {"PROF", SIGPROF},
      {"XCPU", SIGXCPU},
      {"IO", SIGIO},
      {"PWR", SIGPWR},
      {"STKFLT", SIGSTKFLT},
      // crashes, as the program's own fault would raise them
      {"SEGV", SIGSEGV},
      {"BUS", SIGBUS},
      {"FPE", SIGFPE},
      {"ILL", SIGILL},
      {"ABRT", SIGABRT},
      {"TRAP", SIGTRAP},
      {"SYS", SIGSYS},
  };
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig)
    all.emplace_back("RT" + std::to_string(sig), sig);
  return all;
}

// A negative number: Ctrl-C typed while the terminal is too small for the page, which ends the
// program as that signal would.
std::vector<std::pair<std::string, int>> Ending_Signals_And_A_Closed_Terminal() {
  std::vector<std::pair<std::string, int>> cases = Ending_Signals();
  cases.emplace_back("closed", 0);
  cases.emplace_back("CtrlCTooSmall", -SIGINT);
  return cases;
}

// One case a test, so that they run side by side.
class TerminalTmuxEnding : public TerminalTmux,
                           public testing::WithParamInterface<std::pair<std::string, int>> {};

TEST_P(TerminalTmuxEnding, RestoresAndEndsAtOnce) {
  const auto& [how, param] = GetParam();
  const int sig = param < 0 ? -param : param;
  Tmux t(80, 25, "sh -c " + Quote("ulimit -c 0; " + program_ + "; echo ended=$?; sleep 30"));
  ASSERT_TRUE(Eventually([&] { return Menu_Up(t); })) << how;
  if (param < 0) {
    t.Do("resize-window -t t -x 60 -y 20");
    ASSERT_TRUE(Eventually(
        [&] { return t.Do("capture-pane -p -t t").find("80x25") != std::string::npos; }));
  }
  const std::string children =
      Shell_Output("cat /proc/" + std::to_string(t.Pane_Pid()) + "/task/*/children");
  const int pid = std::atoi(children.c_str());
  ASSERT_GT(pid, 0);
  const auto start = std::chrono::steady_clock::now();
  if (sig == 0) {
    t.Do("kill-pane -t t");
  } else if (param < 0) {
    t.Keys("C-c");
  } else {
    ::kill(pid, sig);
  }
  EXPECT_TRUE(Eventually([&] { return Gone(pid); }, 1000ms)) << how;
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1000ms) << how;
  if (sig != 0) {
    // The shell goes on, and sees the program ended by the signal itself.
    const std::string ended = "ended=" + std::to_string(128 + sig);
    EXPECT_TRUE(Eventually([&] {
      return t.Do("capture-pane -p -t t").find(ended) != std::string::npos;
    })) << how
        << ": " << t.Do("capture-pane -p -t t");
    EXPECT_EQ(
        t.Flags("#{alternate_on} #{cursor_flag} #{mouse_any_flag} #{mouse_sgr_flag} #{wrap_flag}"),
        "0 1 0 0 1")
        << how;
  }
}

INSTANTIATE_TEST_SUITE_P(SignalsAndAClosedTerminal, TerminalTmuxEnding,
                         testing::ValuesIn(Ending_Signals_And_A_Closed_Terminal()),
                         [](const testing::TestParamInfo<std::pair<std::string, int>>& test) {
                           return test.param.first;
                         });

// Stopped from a shell with job control and brought back with fg: the terminal is the shell's
// while the program is stopped, and the program sets its screen up again once, not twice.
TEST_F(TerminalTmux, SuspendedAndContinuedComesBackWithOneRedraw) {
  if (std::system("command -v bash >/dev/null 2>&1") != 0) GTEST_SKIP() << "needs bash";
  const std::string log = testing::TempDir() + "vkc-pipe-" + std::to_string(::getpid());
  std::remove(log.c_str());
  Tmux t(80, 25, "bash --norc --noprofile -i", "PS1='$ '");
  t.Keys("-l " + Quote(program_));
  t.Keys("Enter");
  ASSERT_TRUE(Eventually([&] { return Menu_Up(t); }));
  const int pid = std::atoi(
      Shell_Output("cat /proc/" + std::to_string(t.Pane_Pid()) + "/task/*/children").c_str());
  ASSERT_GT(pid, 0);
  t.Log_To(log);
  ::kill(pid, SIGTSTP);
  ASSERT_TRUE(Eventually([&] {
    return t.Do("capture-pane -p -t t").find("Stopped") != std::string::npos;
  })) << t.Do("capture-pane -p -t t");
  EXPECT_EQ(t.Flags("#{alternate_on} #{cursor_flag} #{mouse_any_flag}"), "0 1 0");
  t.Keys("fg Enter");
  ASSERT_TRUE(Eventually([&] { return Menu_Up(t); }));
  // A key answered after the continue: any second set-up would have come before its answer.
  t.Keys("Down");
  ASSERT_TRUE(Eventually([&] { return t.Screen().At(22, 18).pen.back == In_Tmux(1); }));
  t.Keys("Up");
  ASSERT_TRUE(Eventually([&] { return t.Screen().At(22, 17).pen.back == In_Tmux(1); }));
  const std::string out = t.Close_Log();
  std::size_t set_ups = 0;
  for (auto at = out.find("\x1b[?1049h"); at != std::string::npos;
       at = out.find("\x1b[?1049h", at + 1))
    ++set_ups;
  EXPECT_EQ(set_ups, 1u);
  Expect_Main_Menu(t.Screen(), 0, 0, 1);
}

TEST_F(TerminalTmux, ShrinkingAndGrowingBackLosesNeitherThePageNorTheKeysTyped) {
  Tmux t(80, 25, program_);
  ASSERT_TRUE(Eventually([&] { return Menu_Up(t); }));
  t.Keys("Down Down");
  ASSERT_TRUE(Eventually([&] { return t.Screen().At(22, 19).pen.back == In_Tmux(1); }));
  const vt::Screen before = t.Screen();
  t.Do("resize-window -t t -x 60 -y 20");
  EXPECT_TRUE(
      Eventually([&] { return t.Do("capture-pane -p -t t").find("80x25") != std::string::npos; }));
  t.Keys("Down");  // nobody can see the page: the key waits for it, as in the keyboard buffer
  t.Wait_Input_Taken();
  t.Do("resize-window -t t -x 80 -y 25");
  ASSERT_TRUE(Eventually([&] { return t.Screen().At(22, 20).pen.back == In_Tmux(1); }));
  const vt::Screen after = t.Screen();
  for (int row = 0; row < 25; ++row) {
    if (row == 19 || row == 20) continue;  // the bar moved down by the key
    for (int column = 0; column < 80; ++column) {
      const vt::Cell& a = before.At(column, row);
      const vt::Cell& b = after.At(column, row);
      EXPECT_EQ(a.ch, b.ch) << column << "," << row;
      EXPECT_EQ(a.pen.back, b.pen.back) << column << "," << row;
      if (a.ch != U' ') {
        EXPECT_EQ(a.pen.fore, b.pen.fore) << column << "," << row;
      }
    }
  }
}

}  // namespace
