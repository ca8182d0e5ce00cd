#include "frontend/window/window_host.h"

#include <time.h>

#include <algorithm>
#include <chrono>

#include "frontend/core/tty/thread_signals.h"
#include "frontend/window/sdl_keys.h"
#include "pc/program_end.h"

namespace frontend::window {

namespace {

// Shorter waits than this are slept through exactly; the window system's own wait counts in
// whole milliseconds, too coarse for the speaker's half-periods.
constexpr pc::Duration Exact_Sleep_Below = std::chrono::milliseconds(2);
constexpr pc::Duration Poll_Interval = std::chrono::milliseconds(10);
constexpr pc::Duration Sound_Drain_Limit = std::chrono::seconds(1);
// A wait for events comes back at least this often to see whether the display went away: on a
// broken connection the window system's own wait finds nothing to block on.
constexpr std::chrono::milliseconds Loss_Check{250};
constexpr const char* Title = "VKCAppGen";
constexpr const char* Ended_Title = "VKCAppGen (ended: press a key to close)";

}  // namespace

WindowHost::WindowHost(const WindowOptions& options)
    : options_(options), raster_(options.nine_dot) {}

WindowHost::~WindowHost() {
  // Nothing is left to take down on a display that is gone.
  if (display_.Lost()) return;
  if (enlarged_) SDL_DestroyTexture(enlarged_);
  if (page_) SDL_DestroyTexture(page_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool WindowHost::Start(std::string& error) {
  // The threads the window and sound libraries start take no signals but the faults, so that a
  // signal held back during a save waits for the save instead of ending the program from another
  // thread. They start with the mask of the thread that sets the libraries up.
  const core::EndingSignalsBlocked blocked;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  video_ = true;
  window_ = SDL_CreateWindow(Title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, Default_Width,
                             Default_Height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_)
    page_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                              raster_.Width(), raster_.Height());
  if (!page_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  SDL_SetTextureScaleMode(page_, SDL_ScaleModeNearest);
  // From here on the display going away ends the program. While the renderer is being set up,
  // the graphics library cannot carry on without its display, so Xlib's own ending stays.
  display_.Watch(window_);
  SDL_StartTextInput();
  // The PC's time starts now, with the window up, so that its clock is not behind the host's
  // from the start.
  clock_.Restart();
  return true;
}

void WindowHost::Take_Events() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(event);
  last_poll_ = clock_.Now();
}

void WindowHost::Begin_Turn(pc::Machine&, pc::Duration now) {
  // Asking the window system costs more than a turn of a sound's delay: within a run of short
  // turns it is asked only now and then.
  if (now - last_poll_ >= Poll_Interval) Take_Events();
  if (display_.Lost()) pc::End_Program(1);
  if (closed_) pc::End_Program(0);
}

void WindowHost::Take_Speaker(pc::Machine& machine) {
  std::vector<pc::Speaker::Edge> edges = machine.speaker().Take_Edges();
  if (sound_) sound_->Play(edges, machine.clock().Now());
}

void WindowHost::Present(pc::Machine& machine, pc::Duration now, bool) {
  Draw(machine, now);
  // Asking for the sound device can take long (a sound server that never answers holds it for
  // half a minute): the first picture is up before, and the window goes on meanwhile. Without a
  // device the PC is silent.
  if (!sound_ && !options_.quiet)
    sound_ = std::make_unique<core::BackgroundSound>(Open_Sound_Without_Window);
}

std::optional<pc::Duration> WindowHost::Next_Turn(const pc::Machine& machine,
                                                  pc::Duration now) const {
  std::optional<pc::Duration> next = overlay_.Next_Change(machine, now);
  if (sound_) {
    // The sound's own times are the machine's, which may be ahead of the host's.
    const pc::Duration lead = machine.clock().Now() - now;
    if (const auto again = sound_->Next_Call(machine.clock().Now()))
      next = core::Earliest(next, *again - lead);
  }
  return next;
}

void WindowHost::Take_Input(pc::Duration, core::InputFeed&) {
  Take_Events();
}

void WindowWaiter::Wait(std::optional<pc::Duration> until) {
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
  SDL_WaitEventTimeout(nullptr, static_cast<int>(wait.count()));
}

void WindowHost::Draw(const pc::Machine& machine, pc::Duration now) {
  const bool changed = raster_.Draw(machine.video(), machine.char_generator(),
                                    overlay_.At(machine, now, pointer_cell_));
  if (!page_ || (!changed && !dirty_)) return;
  dirty_ = false;
  SDL_UpdateTexture(page_, nullptr, raster_.Pixels().data(),
                    raster_.Width() * static_cast<int>(sizeof(std::uint32_t)));
  int out_w = 0, out_h = 0;
  SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
  picture_ = core::Fit_Picture(out_w, out_h);
  SDL_Texture* shown = page_;
  if (SDL_RenderTargetSupported(renderer_)) {
    const core::Prescale by = core::Prescale_For(picture_, raster_.Width(), raster_.Height());
    if (!(by == enlarged_by_)) {
      if (enlarged_) SDL_DestroyTexture(enlarged_);
      enlarged_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                    raster_.Width() * by.x, raster_.Height() * by.y);
      if (enlarged_) SDL_SetTextureScaleMode(enlarged_, SDL_ScaleModeLinear);
      enlarged_by_ = by;
    }
    if (enlarged_ && SDL_SetRenderTarget(renderer_, enlarged_) == 0) {
      SDL_RenderCopy(renderer_, page_, nullptr, nullptr);
      SDL_SetRenderTarget(renderer_, nullptr);
      shown = enlarged_;
    }
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const SDL_Rect dest{picture_.x, picture_.y, picture_.w, picture_.h};
  SDL_RenderCopy(renderer_, shown, nullptr, &dest);
  SDL_RenderPresent(renderer_);

  // The PC draws its own pointer while its driver shows one.
  const pc::Mouse& mouse = machine.mouse();
  const bool hide = mouse.Present() && mouse.Pointer_Shown();
  if (hide != pointer_hidden_) {
    SDL_ShowCursor(hide ? SDL_DISABLE : SDL_ENABLE);
    pointer_hidden_ = hide;
  }
}

void WindowHost::Handle(const SDL_Event& event) {
  using Kind = core::MouseEvent::Kind;
  switch (event.type) {
    case SDL_QUIT:
      closed_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
      if (event.window.event == SDL_WINDOWEVENT_LEAVE) {
        pointer_cell_.reset();
        pointer_at_.reset();
      }
      dirty_ = true;
      break;
    case SDL_KEYDOWN:
      if (event.key.keysym.scancode == SDL_SCANCODE_RETURN && (event.key.keysym.mod & KMOD_ALT)) {
        if (!event.key.repeat) Toggle_Full_Screen();
      } else if (const auto key = Key_Of_Press(event.key.keysym)) {
        loop_.Feed().Add(*key);
      }
      break;
    case SDL_TEXTINPUT:
      for (const auto& key : Keys_Of_Text(event.text.text, SDL_GetModState()))
        loop_.Feed().Add(key);
      break;
    case SDL_MOUSEMOTION: {
      // A window that comes up under a pointer that stands still is told where it is, as if it
      // had moved there; the pointer is over the window only once it moves over it (or clicks).
      const std::pair at{event.motion.x, event.motion.y};
      const bool moved = pointer_at_ && *pointer_at_ != at;
      pointer_at_ = at;
      if (moved || pointer_cell_) Mouse_Event(Kind::Move, 0, at.first, at.second);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
      Mouse_Event(Kind::Press, event.button.button, event.button.x, event.button.y);
      break;
    case SDL_MOUSEBUTTONUP:
      Mouse_Event(Kind::Release, event.button.button, event.button.x, event.button.y);
      break;
    case SDL_MOUSEWHEEL: {
      // SDL counts away from the user as positive; the PC's driver counts it as negative.
      const int away =
          event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
#if SDL_VERSION_ATLEAST(2, 26, 0)
      const int x = event.wheel.mouseX, y = event.wheel.mouseY;
#else
      int x = 0, y = 0;
      SDL_GetMouseState(&x, &y);
#endif
      if (away != 0) Mouse_Event(Kind::Wheel, 0, x, y, -away);
      break;
    }
    default:
      break;
  }
}

void WindowHost::Mouse_Event(core::MouseEvent::Kind kind, Uint8 button, int x, int y, int notches) {
  core::MouseEvent m;
  m.kind = kind;
  m.notches = notches;
  if (kind == core::MouseEvent::Kind::Press || kind == core::MouseEvent::Kind::Release) {
    if (button == SDL_BUTTON_LEFT)
      m.button = pc::MouseButton::Left;
    else if (button == SDL_BUTTON_RIGHT)
      m.button = pc::MouseButton::Right;
    else if (button == SDL_BUTTON_MIDDLE)
      m.button = pc::MouseButton::Middle;
    else
      return;
  }
  // Window coordinates to the drawable's, which differ on a high-density display.
  int win_w = 1, win_h = 1, out_w = 1, out_h = 1;
  SDL_GetWindowSize(window_, &win_w, &win_h);
  SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
  const core::Cell cell =
      core::Cell_At(picture_, x * out_w / std::max(win_w, 1), y * out_h / std::max(win_h, 1),
                    pc::Video::Columns, pc::Video::Rows);
  m.column = cell.column;
  m.row = cell.row;
  pointer_cell_ = cell;
  loop_.Feed().Add(m);
}

void WindowHost::Toggle_Full_Screen() {
  const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  dirty_ = true;
}

void WindowHost::Finish(pc::Machine& machine) {
  if (!window_ || display_.Lost()) return;
  core::Show_Exit_Cursor(machine.video());
  dirty_ = true;
  Draw(machine, clock_.Now());
  if (sound_) {
    sound_->Play(machine.speaker().Take_Edges(), machine.clock().Now());
    sound_->Play_Out(Sound_Drain_Limit);
  }
}

void WindowHost::Keep_Until_Dismissed(pc::Machine& machine) {
  if (!window_ || closed_ || display_.Lost()) return;
  // The last picture stays, as it stays in a terminal, until it is dismissed.
  SDL_SetWindowTitle(window_, Ended_Title);
  for (SDL_Event event;;) {
    if (display_.Lost()) return;
    if (!SDL_WaitEventTimeout(&event, static_cast<int>(Loss_Check.count()))) {
      Draw(machine, clock_.Now());  // the cursor blinks on
      continue;
    }
    if (event.type == SDL_QUIT || event.type == SDL_KEYDOWN || event.type == SDL_MOUSEBUTTONDOWN)
      return;
    if (event.type == SDL_WINDOWEVENT) {
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) return;
      dirty_ = true;
      Draw(machine, clock_.Now());
    }
  }
}

}  // namespace frontend::window
