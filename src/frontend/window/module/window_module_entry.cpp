// The entry point of the run-time window module: the window and the sound device behind the
// interface the program loads them by.
#include "frontend/core/module/window_module.h"
#include "frontend/window/sdl_audio.h"
#include "frontend/window/window_host.h"

namespace {

class SdlWindowModule final : public frontend::core::WindowModule {
 public:
  std::unique_ptr<frontend::core::WindowSession> Open_Window(
      const frontend::core::WindowOptions& options) const override {
    return std::make_unique<frontend::window::WindowHost>(options);
  }
  std::unique_ptr<frontend::core::SpeakerOutput> Open_Sound() const override {
    return frontend::window::Open_Sound_Without_Window();
  }
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const frontend::core::WindowModule*
vkc_window_module() {
  static const SdlWindowModule module;
  return &module;
}
