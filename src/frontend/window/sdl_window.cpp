#include "frontend/window/sdl_window.h"

#include <algorithm>

#include "frontend/core/tty/thread_signals.h"
#include "frontend/window/sdl_keys.h"
#include "pc/video.h"

namespace frontend::window {

namespace {

constexpr const char* Title = "VKCAppGen";

VkcEvent Key_Event(const core::KeyEvent& key) {
  VkcEvent e{};
  e.kind = VKC_EVENT_KEY;
  e.scan_code = key.key.scan;
  e.character = key.key.character;
  e.shift_flags = key.shift_flags;
  return e;
}

}  // namespace

SdlWindow::~SdlWindow() {
  // Nothing is left to take down on a display that is gone.
  if (display_.Lost()) return;
  if (enlarged_) SDL_DestroyTexture(enlarged_);
  if (page_) SDL_DestroyTexture(page_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindow::Open(std::string& error) {
  // The threads the window libraries start take no signals but the faults, so that a signal
  // held back during a save waits for the save instead of ending the program from another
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
                              width_, height_);
  if (!page_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  SDL_SetTextureScaleMode(page_, SDL_ScaleModeNearest);
  // From here on the display going away ends the program. While the renderer is being set up,
  // the graphics library cannot carry on without its display, so Xlib's own ending stays.
  display_.Watch(window_);
  SDL_StartTextInput();
  return true;
}

void SdlWindow::Show(const std::uint32_t* pixels) {
  if (!page_ || display_.Lost()) return;
  SDL_UpdateTexture(page_, nullptr, pixels, width_ * static_cast<int>(sizeof(std::uint32_t)));
  shown_once_ = true;
  Render();
}

void SdlWindow::Render() {
  int out_w = 0, out_h = 0;
  SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
  picture_ = core::Fit_Picture(out_w, out_h);
  SDL_Texture* shown = page_;
  if (SDL_RenderTargetSupported(renderer_)) {
    const core::Prescale by = core::Prescale_For(picture_, width_, height_);
    if (!(by == enlarged_by_)) {
      if (enlarged_) SDL_DestroyTexture(enlarged_);
      enlarged_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                    width_ * by.x, height_ * by.y);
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
}

std::optional<VkcEvent> SdlWindow::Next_Event() {
  SDL_Event event;
  while (events_.empty() && !display_.Lost() && SDL_PollEvent(&event)) Translate(event);
  if (events_.empty()) return std::nullopt;
  const VkcEvent next = events_.front();
  events_.pop_front();
  return next;
}

void SdlWindow::Wait(int ms) {
  if (events_.empty() && !display_.Lost()) SDL_WaitEventTimeout(nullptr, ms);
}

void SdlWindow::Set_Title(const char* title) {
  if (window_ && !display_.Lost()) SDL_SetWindowTitle(window_, title);
}

void SdlWindow::Show_Pointer(bool shown) {
  if (pointer_shown_ == static_cast<int>(shown) || display_.Lost()) return;
  SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
  pointer_shown_ = shown;
}

void SdlWindow::Translate(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      events_.push_back({VKC_EVENT_CLOSED, 0, 0, 0, 0, 0, 0, 0});
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE)
        events_.push_back({VKC_EVENT_CLOSED, 0, 0, 0, 0, 0, 0, 0});
      if (event.window.event == SDL_WINDOWEVENT_LEAVE) {
        pointer_at_.reset();
        pointer_over_ = false;
        events_.push_back({VKC_EVENT_POINTER_LEFT, 0, 0, 0, 0, 0, 0, 0});
      }
      // Uncovered, resized, moved to another screen: the picture is drawn again.
      if (shown_once_) Render();
      break;
    case SDL_KEYDOWN:
      if (event.key.keysym.scancode == SDL_SCANCODE_RETURN && (event.key.keysym.mod & KMOD_ALT)) {
        if (!event.key.repeat) Toggle_Full_Screen();
      } else if (const auto key = Key_Of_Press(event.key.keysym)) {
        events_.push_back(Key_Event(*key));
      }
      break;
    case SDL_TEXTINPUT:
      for (const auto& key : Keys_Of_Text(event.text.text, SDL_GetModState()))
        events_.push_back(Key_Event(key));
      break;
    case SDL_MOUSEMOTION: {
      // A window that comes up under a pointer that stands still is told where it is, as if it
      // had moved there; the pointer is over the window only once it moves over it (or clicks).
      const std::pair at{event.motion.x, event.motion.y};
      if (pointer_at_ && *pointer_at_ != at) pointer_over_ = true;
      pointer_at_ = at;
      if (pointer_over_) Pointer_Event(VKC_EVENT_POINTER_MOVE, 0, at.first, at.second);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
      pointer_over_ = true;
      Pointer_Event(VKC_EVENT_BUTTON_DOWN, event.button.button, event.button.x, event.button.y);
      break;
    case SDL_MOUSEBUTTONUP:
      Pointer_Event(VKC_EVENT_BUTTON_UP, event.button.button, event.button.x, event.button.y);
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
      pointer_over_ = true;
      if (away != 0) Pointer_Event(VKC_EVENT_WHEEL, 0, x, y, -away);
      break;
    }
    default:
      break;
  }
}

void SdlWindow::Pointer_Event(VkcEventKind kind, Uint8 button, int x, int y, int notches) {
  VkcEvent e{};
  e.kind = kind;
  e.notches = notches;
  if (kind == VKC_EVENT_BUTTON_DOWN || kind == VKC_EVENT_BUTTON_UP) {
    if (button == SDL_BUTTON_LEFT)
      e.button = VKC_BUTTON_LEFT;
    else if (button == SDL_BUTTON_RIGHT)
      e.button = VKC_BUTTON_RIGHT;
    else if (button == SDL_BUTTON_MIDDLE)
      e.button = VKC_BUTTON_MIDDLE;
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
  e.column = cell.column;
  e.row = cell.row;
  events_.push_back(e);
}

void SdlWindow::Toggle_Full_Screen() {
  const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  if (shown_once_) Render();
}

}  // namespace frontend::window
