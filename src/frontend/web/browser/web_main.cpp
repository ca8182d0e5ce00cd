// Starts the program in the web page: its settings from the page's address, a title card until
// the applicant's first key or click, then the program, with the news and rules that the page
// fetched into /text and the applications it saves into /upload (which the page offers as
// downloads); after its end, again whenever the applicant asks.
#include <filesystem>
#include <system_error>
#include <utility>

#include "frontend/web/browser/page_calls.h"
#include "frontend/web/browser/page_canvas.h"
#include "frontend/web/browser/web_host.h"
#include "frontend/web/page_options.h"
#include "frontend/web/title_card.h"
#include "pc/machine.h"
#include "pc/program_end.h"
#include "shell/program.h"

namespace {

namespace web = frontend::web;

constexpr const char* Upload_Dir = "/upload";
constexpr const char* Text_Dir = "/text";

void Show_Title_Until_Started(const web::PageOptions& options) {
  pc::Video video;
  const pc::CharGenerator chars;
  web::Draw_Title_Card(video, options.quiet);
  web::PageCanvas canvas(!options.eight_dot);
  canvas.Show(video, chars, {});
  canvas.Show_Text(video);
  web::page::Title_Shown(options.quiet);
  int fields[5] = {};
  for (;;) {
    web::page::Wait(-1);
    for (web::page::EventKind kind;
         (kind = web::page::Next_Event(fields)) != web::page::EventKind::Nothing;) {
      if (kind == web::page::EventKind::Start) return;
    }
  }
}

void Run_Until_Restart(const web::PageOptions& options) {
  web::WebHost host(options, Upload_Dir);
  pc::Machine machine(host);
  machine.mouse().Install(2);
  if (options.free_memory_bytes) machine.heap().Set_Free(*options.free_memory_bytes);
  pc::ProgramEnd end{0};
  try {
    shell::Program program(machine, {Upload_Dir, Text_Dir});
    host.Watch(&program);
    program.Run();
  } catch (pc::ProgramEnd& ended) {
    host.Watch(nullptr);
    end = std::move(ended);
  }
  host.Finish(machine);
  web::page::Ended(end.exit_code, end.message);
  host.Keep_Until_Restart(machine);
}

}  // namespace

int main() {
  const web::PageOptions options = web::Page_Options(web::page::Query());
  if (!options.error.empty()) {
    web::page::Refused(options.error, web::Page_Settings_Help());
    return 2;
  }
  std::error_code error;
  std::filesystem::create_directories(Upload_Dir, error);
  std::filesystem::create_directories(Text_Dir, error);
  Show_Title_Until_Started(options);
  for (;;) Run_Until_Restart(options);
}
