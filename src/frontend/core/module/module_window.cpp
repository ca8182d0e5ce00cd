#include "frontend/core/module/module_window.h"

#include <time.h>

#include <algorithm>
#include <chrono>

#include "frontend/core/loop/host_events.h"
#include "frontend/core/module/module_speaker.h"
#include "pc/program_end.h"

namespace frontend::core {

namespace {

// Shorter waits than this are slept through exactly; the window system's own wait counts in
// whole milliseconds, too coarse for the speaker's half-periods.
constexpr pc::Duration Exact_Sleep_Below = std::chrono::milliseconds(2);
constexpr pc::Duration Poll_Interval = std::chrono::milliseconds(10);
constexpr pc::Duration Sound_Drain_Limit = std::chrono::seconds(1);
// A wait for events comes back at least this often to see whether the display went away: on a
// broken connection the window system's own wait finds nothing to block on.
constexpr std::chrono::milliseconds Loss_Check{250};
constexpr const char* Ended_Title = "VKCAppGen (ended: press a key to close)";

pc::MouseButton Button_Of(std::uint8_t button) {
  switch (button) {
    case VKC_BUTTON_RIGHT:
      return pc::MouseButton::Right;
    case VKC_BUTTON_MIDDLE:
      return pc::MouseButton::Middle;
    default:
      return pc::MouseButton::Left;
  }
}

}  // namespace

void ModuleWindowWaiter::Wait(std::optional<pc::Duration> until) {
  const pc::Duration now = clock_.Now();
  if (until && *until - now < Exact_Sleep_Below) {
    const pc::Duration left = *until - now;
    if (left <= pc::Duration{0}) return;
    const timespec ts{0, static_cast<long>(left.count())};
    nanosleep(&ts, nullptr);
    return;
  }
  std::chrono::milliseconds wait = Loss_Check;
  if (until) wait = std::min(wait, std::chrono::ceil<std::chrono::milliseconds>(*until - now));
  if (window_) module_.window_wait(window_, static_cast<std::int32_t>(wait.count()));
}

ModuleWindow::ModuleWindow(const VkcWindowModule& module, const WindowOptions& options)
    : module_(module), options_(options), raster_(options.nine_dot) {}

ModuleWindow::~ModuleWindow() {
  // The sound goes first: the window's libraries may share the sound system's.
  sound_.reset();
  if (window_) module_.window_close(window_);
}

bool ModuleWindow::Start(std::string& error) {
  char why[512] = "cannot open a window";
  window_ = module_.window_open(raster_.Width(), raster_.Height(), why, sizeof why);
  if (!window_) {
    error = why;
    return false;
  }
  waiter_.Set_Window(window_);
  // The PC's time starts now, with the window up, so that its clock is not behind the host's
  // from the start.
  clock_.Restart();
  return true;
}

bool ModuleWindow::Display_Lost() const {
  return window_ && module_.window_display_lost(window_);
}

void ModuleWindow::Take_Events() {
  last_poll_ = clock_.Now();
  if (!window_) return;
  for (VkcEvent e{}; module_.window_next_event(window_, &e);) {
    MouseEvent m;
    m.column = e.column;
    m.row = e.row;
    switch (e.kind) {
      case VKC_EVENT_KEY:
        loop_.Feed().Add(KeyEvent{{e.scan_code, e.character}, e.shift_flags});
        continue;
      case VKC_EVENT_CLOSED:
        closed_ = true;
        continue;
      case VKC_EVENT_POINTER_LEFT:
        pointer_cell_.reset();
        continue;
      case VKC_EVENT_POINTER_MOVE:
        m.kind = MouseEvent::Kind::Move;
        break;
      case VKC_EVENT_BUTTON_DOWN:
      case VKC_EVENT_BUTTON_UP:
        m.kind =
            e.kind == VKC_EVENT_BUTTON_DOWN ? MouseEvent::Kind::Press : MouseEvent::Kind::Release;
        m.button = Button_Of(e.button);
        break;
      case VKC_EVENT_WHEEL:
        m.kind = MouseEvent::Kind::Wheel;
        m.notches = e.notches;
        break;
      default:
        continue;
    }
    pointer_cell_ = Cell{e.column, e.row};
    loop_.Feed().Add(m);
  }
}

void ModuleWindow::Begin_Turn(pc::Machine&, pc::Duration now) {
  // Asking the window system costs more than a turn of a sound's delay: within a run of short
  // turns it is asked only now and then.
  if (now - last_poll_ >= Poll_Interval) Take_Events();
  if (Display_Lost()) pc::End_Program(1);
  if (closed_) pc::End_Program(0);
}

void ModuleWindow::Take_Speaker(pc::Machine& machine) {
  std::vector<pc::Speaker::Edge> edges = machine.speaker().Take_Edges();
  if (sound_) sound_->Play(edges, machine.clock().Now());
}

void ModuleWindow::Present(pc::Machine& machine, pc::Duration now, bool) {
  Draw(machine, now);
  // Asking for the sound device can take long (a sound server that never answers holds it for
  // half a minute): the first picture is up before, and the window goes on meanwhile. Without a
  // device the PC is silent.
  if (!sound_ && !options_.quiet) {
    const VkcWindowModule& module = module_;
    sound_ = std::make_unique<BackgroundSound>(
        [&module]() -> std::unique_ptr<SpeakerOutput> { return ModuleSpeaker::Open(module); });
  }
}

std::optional<pc::Duration> ModuleWindow::Next_Turn(const pc::Machine& machine,
                                                    pc::Duration now) const {
  std::optional<pc::Duration> next = overlay_.Next_Change(machine, now);
  if (sound_) {
    // The sound's own times are the machine's, which may be ahead of the host's.
    const pc::Duration lead = machine.clock().Now() - now;
    if (const auto again = sound_->Next_Call(machine.clock().Now()))
      next = Earliest(next, *again - lead);
  }
  return next;
}

void ModuleWindow::Take_Input(pc::Duration, InputFeed&) {
  Take_Events();
}

void ModuleWindow::Draw(const pc::Machine& machine, pc::Duration now) {
  const bool changed = raster_.Draw(machine.video(), machine.char_generator(),
                                    overlay_.At(machine, now, pointer_cell_));
  if (!window_ || (!changed && drawn_)) return;
  drawn_ = true;
  module_.window_show(window_, raster_.Pixels().data());
  // The PC draws its own pointer while its driver shows one.
  const pc::Mouse& mouse = machine.mouse();
  module_.window_show_pointer(window_, !(mouse.Present() && mouse.Pointer_Shown()));
}

void ModuleWindow::Finish(pc::Machine& machine) {
  if (!window_ || Display_Lost()) return;
  Show_Exit_Cursor(machine.video());
  Draw(machine, clock_.Now());
  if (sound_) {
    sound_->Play(machine.speaker().Take_Edges(), machine.clock().Now());
    sound_->Play_Out(Sound_Drain_Limit);
  }
}

void ModuleWindow::Keep_Until_Dismissed(pc::Machine& machine) {
  if (!window_ || closed_ || Display_Lost()) return;
  // The last picture stays, as it stays in a terminal, until it is dismissed.
  module_.window_set_title(window_, Ended_Title);
  while (!Display_Lost()) {
    module_.window_wait(window_, static_cast<std::int32_t>(Loss_Check.count()));
    for (VkcEvent e{}; module_.window_next_event(window_, &e);)
      if (e.kind == VKC_EVENT_KEY || e.kind == VKC_EVENT_BUTTON_DOWN || e.kind == VKC_EVENT_CLOSED)
        return;
    Draw(machine, clock_.Now());  // the cursor blinks on
  }
}

}  // namespace frontend::core
