#include "frontend/web/browser/web_host.h"

#include <emscripten.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <system_error>

#include "frontend/web/browser/page_calls.h"

namespace frontend::web {

namespace {

double Ms_Of(pc::Duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

std::optional<std::string> File_Bytes(const std::filesystem::path& path) {
  // POSIX rather than streams, whose locales would double the program's size in the page.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string bytes;
  char buffer[8192];
  ssize_t got = 0;
  while ((got = ::read(fd, buffer, sizeof buffer)) > 0)
    bytes.append(buffer, static_cast<std::size_t>(got));
  ::close(fd);
  if (got < 0) return std::nullopt;
  return bytes;
}

}  // namespace

PageClock::PageClock() : start_ms_(emscripten_get_now()) {}

pc::Duration PageClock::Now() const {
  return std::chrono::duration_cast<pc::Duration>(
      std::chrono::duration<double, std::milli>(emscripten_get_now() - start_ms_));
}

void PageWaiter::Wait(std::optional<pc::Duration> until) {
  const pc::Duration left = until ? *until - clock_.Now() : pc::Duration{-1};
  if (until && left <= pc::Duration{0}) return;
  if (until_frame_) {
    until_frame_ = false;
    // No longer than a hidden page, which puts out no frames, should keep it waiting.
    constexpr double Longest_Ms = 100;
    return page::Wait_For_Frame(until ? std::min(Ms_Of(left), Longest_Ms) : Longest_Ms);
  }
  page::Wait(until ? Ms_Of(left) : -1);
}

WebHost::WebHost(const PageOptions& options, std::filesystem::path upload_dir)
    : options_(options),
      upload_dir_(std::move(upload_dir)),
      canvas_(!options.eight_dot),
      answers_(page::Answers_To_Fill()) {
  if (!options_.quiet) {
    if (const int rate = page::Audio_Rate(); rate > 0)
      speaker_.emplace(static_cast<core::SampleQueue&>(*this), rate);
  }
}

void WebHost::Take_Speaker(pc::Machine& machine) {
  std::vector<pc::Speaker::Edge> edges = machine.speaker().Take_Edges();
  if (speaker_) speaker_->Play(edges, machine.clock().Now());
}

void WebHost::Present(pc::Machine& machine, pc::Duration now, bool for_input) {
  Draw(machine, now);
  if (!for_input) {
    // A screen the program went past without waiting for the applicant is not looked at.
    to_look_at_ = nullptr;
    waiter_.Until_Next_Frame(false);
    return canvas_.Show_Text(machine.video());
  }
  // What follows the screen (its text, what a screen reader says, the answers kept, a file saved)
  // waits until the browser has put out the frame with the picture, so that a key's picture is
  // not held back by them: the next wait ends after that frame, and the input after it is taken
  // with a look at the screen first.
  if (machine.video().Generation() == looked_at_) return;
  to_look_at_ = &machine;
  waiter_.Until_Next_Frame(true);
}

void WebHost::Look_At_Screen() {
  const pc::Video& video = to_look_at_->video();
  to_look_at_ = nullptr;
  looked_at_ = video.Generation();
  canvas_.Show_Text(video);
  // A saved file is offered once the program waits for the applicant again; a save goes back
  // to a menu drawn anew.
  Offer_Saved_Files();
  if (!program_) return;
  reader_.Update(*program_, video);
  const std::vector<core::KeyEvent> keys = answers_.Turn(*program_, video);
  keys_to_type_.insert(keys_to_type_.end(), keys.begin(), keys.end());
}

std::optional<pc::Duration> WebHost::Next_Turn(const pc::Machine& machine, pc::Duration now) const {
  if (!keys_to_type_.empty()) return now;
  std::optional<pc::Duration> next = overlay_.Next_Change(machine, now);
  if (speaker_) {
    // The sound's own times are the machine's, which may be ahead of the host's.
    const pc::Duration lead = machine.clock().Now() - now;
    if (const auto again = speaker_->Next_Call(machine.clock().Now()))
      next = core::Earliest(next, *again - lead);
  }
  return next;
}

void WebHost::Take_Input(pc::Duration, core::InputFeed& feed) {
  if (to_look_at_ && !waiter_.Until_Next_Frame()) Look_At_Screen();
  for (const core::KeyEvent& key : keys_to_type_) feed.Add(key);
  keys_to_type_.clear();
  int fields[5] = {};
  for (page::EventKind kind; (kind = page::Next_Event(fields)) != page::EventKind::Nothing;) {
    switch (kind) {
      case page::EventKind::Key:
        feed.Add(core::KeyEvent{
            {static_cast<std::uint8_t>(fields[0]), static_cast<std::uint8_t>(fields[1])},
            static_cast<std::uint8_t>(fields[2])});
        break;
      case page::EventKind::Mouse:
        Mouse_Event(fields, feed);
        break;
      default:
        break;
    }
  }
}

void WebHost::Mouse_Event(const int fields[5], core::InputFeed& feed) {
  // What happened (0 moved, 1 pressed, 2 let go, 3 the wheel turned, 4 left the picture), the
  // button (0 left, 1 right, 2 middle) or the wheel's notches, and where, on the canvas.
  enum : int { Moved, Pressed, Let_Go, Wheel_Turned, Left_The_Picture };
  const int what = fields[0];
  if (what == Left_The_Picture) {
    pointer_cell_.reset();
    return;
  }
  const core::Cell cell =
      core::Cell_At(canvas_.Picture(), fields[2], fields[3], pc::Video::Columns, pc::Video::Rows);
  pointer_cell_ = cell;
  if (what == Wheel_Turned) {
    if (fields[1] != 0) feed.Add(core::Wheel_Turned(fields[1], cell.column, cell.row));
    return;
  }
  if (what < Moved || what > Let_Go || fields[1] < 0 || fields[1] > 2) return;
  core::MouseEvent m;
  m.kind = what == Moved     ? core::MouseEvent::Kind::Move
           : what == Pressed ? core::MouseEvent::Kind::Press
                             : core::MouseEvent::Kind::Release;
  m.button = static_cast<pc::MouseButton>(fields[1]);
  m.column = cell.column;
  m.row = cell.row;
  feed.Add(m);
}

void WebHost::Draw(const pc::Machine& machine, pc::Duration now) {
  canvas_.Show(machine.video(), machine.char_generator(), overlay_.At(machine, now, pointer_cell_));
  // The PC draws its own pointer while its driver shows one.
  const pc::Mouse& mouse = machine.mouse();
  const bool hide = mouse.Present() && mouse.Pointer_Shown();
  if (hide != pointer_hidden_) {
    page::Hide_Pointer(hide);
    pointer_hidden_ = hide;
  }
}

void WebHost::Offer_Saved_Files() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(upload_dir_, error)) {
    // A save in progress has a temporary name that starts with a dot.
    const std::string name = entry.path().filename().string();
    if (name.starts_with('.') || !entry.is_regular_file(error)) continue;
    const std::optional<std::string> bytes = File_Bytes(entry.path());
    if (!bytes) continue;
    const auto [place, added] = offered_.try_emplace(name, *bytes);
    if (!added && place->second == *bytes) continue;
    place->second = *bytes;
    page::Offer_File(name, *bytes);
  }
}

void WebHost::Finish(pc::Machine& machine) {
  to_look_at_ = nullptr;
  core::Show_Exit_Cursor(machine.video());
  Draw(machine, clock_.Now());
  canvas_.Show_Text(machine.video());
  if (speaker_) {
    speaker_->Play(machine.speaker().Take_Edges(), machine.clock().Now());
    speaker_->Hand_Over();
  }
  Offer_Saved_Files();
}

void WebHost::Keep_Until_Restart(const pc::Machine& machine) {
  int fields[5] = {};
  for (;;) {
    // The cursor blinks on.
    const std::optional<pc::Duration> next = overlay_.Next_Change(machine, clock_.Now());
    page::Wait(next ? Ms_Of(*next - clock_.Now()) : -1);
    for (page::EventKind kind; (kind = page::Next_Event(fields)) != page::EventKind::Nothing;) {
      if (kind == page::EventKind::Start) return;
    }
    Draw(machine, clock_.Now());
  }
}

void WebHost::Queue(const std::vector<float>& samples) {
  page::Audio_Queue(samples.data(), samples.size());
}

pc::Duration WebHost::Queued() const {
  return std::chrono::duration_cast<pc::Duration>(
      std::chrono::duration<double, std::milli>(page::Audio_Queued_Ms()));
}

void WebHost::Clear() {
  page::Audio_Clear();
}

}  // namespace frontend::web
