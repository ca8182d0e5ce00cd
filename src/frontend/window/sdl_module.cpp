/*
 * Wraps the SDL window and sound classes in plain functions and lists them in one table, through
 * which the program reaches them. An open function hands out a handle that the caller owns and
 * must give back to the matching close function, after which it is dead. The opening calls and the
 * event call run inside Guarded, which turns an exception into their ordinary failure value.
 */
#include "frontend/window/sdl_module.h"

#include <cstring>
#include <string>

#include "frontend/window/sdl_sound.h"
#include "frontend/window/sdl_window.h"

// The handles are the module's own classes; the program sees only their names.
struct VkcWindow : frontend::window::SdlWindow {
  using SdlWindow::SdlWindow;
};
// Holds a pointer instead of deriving as VkcWindow does, because SdlSound::Open returns an object
// it has already made.
struct VkcSound {
  std::unique_ptr<frontend::window::SdlSound> sound;
};

namespace frontend::window {

namespace {

// Nothing may leave a function the program calls by an exception: its runtime is not ours.
template <typename Work>
auto Guarded(Work work, decltype(work()) failed) noexcept {
  // `failed` has the type `work` returns, so the caller sees an exception as that call's usual
  // failure: a null handle or 0.
  try {
    return work();
  } catch (...) {
    return failed;
  }
}

VkcSound* Sound_Open(std::int32_t wanted_rate, std::int32_t* rate) {
  return Guarded(
      [&]() -> VkcSound* {
        std::unique_ptr<SdlSound> sound = SdlSound::Open(wanted_rate);
        if (!sound) return nullptr;
        *rate = sound->Rate();
        // If this allocation throws, `sound` has not been moved from yet and still closes the
        // device.
        return new VkcSound{std::move(sound)};
      },
      nullptr);
}

void Sound_Queue(VkcSound* s, const float* samples, std::uint32_t count) {
  s->sound->Queue(samples, count);
}
std::uint32_t Sound_Queued(const VkcSound* s) {
  return s->sound->Queued();
}
void Sound_Clear(VkcSound* s) {
  s->sound->Clear();
}
void Sound_Pause(VkcSound* s, std::int32_t paused) {
  s->sound->Pause(paused != 0);
}
void Sound_Close(VkcSound* s) {
  delete s;
}

VkcWindow* Window_Open(std::int32_t width, std::int32_t height, char* error,
                       std::uint32_t error_size) {
  // Set beforehand because an exception skips Open's own explanation; Open gets the string to put
  // its reason in.
  std::string why = "cannot open a window: out of memory";
  VkcWindow* window = Guarded(
      [&]() -> VkcWindow* {
        auto opened = std::make_unique<VkcWindow>(width, height);
        if (!opened->Open(why)) return nullptr;
        // From here the caller owns the window, until Window_Close deletes it.
        return opened.release();
      },
      nullptr);
  if (!window && error && error_size > 0) {
    // Keeps one byte for the ending zero: a buffer of 8 takes the first 7 characters.
    const std::size_t n = std::min<std::size_t>(why.size(), error_size - 1);
    std::memcpy(error, why.data(), n);
    error[n] = '\0';
  }
  return window;
}

void Window_Show(VkcWindow* w, const std::uint32_t* pixels) {
  w->Show(pixels);
}
std::int32_t Window_Next_Event(VkcWindow* w, VkcEvent* event) {
  return Guarded(
      [&]() -> std::int32_t {
        const std::optional<VkcEvent> next = w->Next_Event();
        // `event` is left untouched when there is none, so the caller may read it only after a 1.
        if (!next) return 0;
        *event = *next;
        return 1;
      },
      0);
}
void Window_Wait(VkcWindow* w, std::int32_t ms) {
  w->Wait(ms);
}
void Window_Set_Title(VkcWindow* w, const char* title) {
  w->Set_Title(title);
}
void Window_Show_Pointer(VkcWindow* w, std::int32_t shown) {
  w->Show_Pointer(shown != 0);
}
std::int32_t Window_Display_Lost(const VkcWindow* w) {
  return w->Display_Lost() ? 1 : 0;
}
void Window_Close(VkcWindow* w) {
  delete w;
}

// Filled by position, so the order must match VkcWindowModule's fields. Swapping two entries of
// the same signature, such as Sound_Clear and Sound_Close, would still compile.
constexpr VkcWindowModule Table = {
    VKC_WINDOW_MODULE_VERSION,
    Sound_Open,
    Sound_Queue,
    Sound_Queued,
    Sound_Clear,
    Sound_Pause,
    Sound_Close,
    Window_Open,
    Window_Show,
    Window_Next_Event,
    Window_Wait,
    Window_Set_Title,
    Window_Show_Pointer,
    Window_Display_Lost,
    Window_Close,
};

}  // namespace

const VkcWindowModule& Sdl_Window_Module() {
  // The table is a constant with static lifetime, so the reference stays good while the module is
  // loaded.
  return Table;
}

}  // namespace frontend::window
