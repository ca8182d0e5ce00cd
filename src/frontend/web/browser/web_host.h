// The PC in a web page: its text page drawn on a canvas as a VGA draws it, keys and the pointer
// from the browser, the speaker through Web Audio, its time passing in step with the page's, and
// every application file it saves offered to the applicant as a download.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "frontend/core/loop/host_loop.h"
#include "frontend/core/loop/input_feed.h"
#include "frontend/core/raster/picture_fit.h"
#include "frontend/core/raster/vga_overlay.h"
#include "frontend/core/sound/queued_speaker.h"
#include "frontend/web/browser/page_answers.h"
#include "frontend/web/browser/page_canvas.h"
#include "frontend/web/browser/page_reader.h"
#include "frontend/web/page_options.h"
#include "pc/host.h"
#include "pc/machine.h"
#include "shell/program.h"

namespace frontend::web {

// The page's clock (performance.now), from when the program started.
class PageClock : public core::HostClock {
 public:
  PageClock();
  pc::Duration Now() const override;

 private:
  double start_ms_;
};

// Gives the turn back to the browser until input arrives or the time is up; when told to, the
// next wait ends as well once the browser has put out its next frame.
class PageWaiter : public core::Waiter {
 public:
  explicit PageWaiter(const core::HostClock& clock) : clock_(clock) {}
  void Wait(std::optional<pc::Duration> until) override;
  void Until_Next_Frame(bool until_frame) { until_frame_ = until_frame; }
  bool Until_Next_Frame() const { return until_frame_; }

 private:
  const core::HostClock& clock_;
  bool until_frame_ = false;
};

class WebHost : public pc::Host, private core::HostPort, private core::SampleQueue {
 public:
  WebHost(const PageOptions& options, std::filesystem::path upload_dir);

  void Wait(pc::Machine& machine, std::optional<pc::Duration> deadline, bool for_input) override {
    loop_.Wait(machine, deadline, for_input);
  }
  // The program the host runs, whose screens the page's text copy and kept answers follow;
  // null once it is gone.
  void Watch(const shell::Program* program) { program_ = program; }
  // Shows the last picture, queues the last sound and offers a file saved last.
  void Finish(pc::Machine& machine);
  // Keeps the last picture on the page until the applicant asks to start again.
  void Keep_Until_Restart(const pc::Machine& machine);

 private:
  // Each turn of the loop.
  void Take_Speaker(pc::Machine& machine) override;
  void Present(pc::Machine& machine, pc::Duration now, bool for_input) override;
  std::optional<pc::Duration> Next_Turn(const pc::Machine& machine,
                                        pc::Duration now) const override;
  void Take_Input(pc::Duration now, core::InputFeed& feed) override;

  // The page's sound.
  void Queue(const std::vector<float>& samples) override;
  pc::Duration Queued() const override;
  void Clear() override;

  void Draw(const pc::Machine& machine, pc::Duration now);
  void Look_At_Screen();
  void Mouse_Event(const int fields[5], core::InputFeed& feed);
  void Offer_Saved_Files();

  PageOptions options_;
  std::filesystem::path upload_dir_;
  PageClock clock_;
  PageWaiter waiter_{clock_};
  core::HostLoop loop_{clock_, waiter_, *this};
  PageCanvas canvas_;
  core::VgaOverlay overlay_;
  std::optional<core::QueuedSpeaker> speaker_;
  bool pointer_hidden_ = false;
  std::optional<core::Cell> pointer_cell_;      // under the browser's pointer, while it is over us
  std::map<std::string, std::string> offered_;  // the files offered so far, with their bytes
  const shell::Program* program_ = nullptr;
  PageReader reader_;
  PageAnswers answers_;
  std::vector<core::KeyEvent> keys_to_type_;     // kept answers typed back, at the next turn
  std::uint64_t looked_at_ = ~std::uint64_t{0};  // the screen's generation last looked at
  const pc::Machine* to_look_at_ = nullptr;      // a screen waiting for its picture's frame
};

}  // namespace frontend::web
