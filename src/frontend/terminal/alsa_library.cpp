#include "frontend/terminal/alsa_library.h"

#include <dlfcn.h>

namespace frontend::terminal {

namespace {

// The library's messages (a card that is not there, a plugin that cannot be loaded) say why no
// device opened, which the program says in its own way: by falling back, or by being silent.
void Say_Nothing(const char*, int, const char*, int, const char*, ...) {}

template <typename Function>
bool Find(void* library, const char* name, Function& function) {
  // The unversioned name is the library's current function, the one its header declares.
  function = reinterpret_cast<Function>(::dlsym(library, name));
  return function != nullptr;
}

}  // namespace

std::optional<AlsaLibrary> AlsaLibrary::Load() {
  // Bound lazily: the library calls its own functions through hundreds of links, which the
  // speaker never uses most of.
  void* library = ::dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
  if (!library) return std::nullopt;
  decltype(&snd_lib_error_set_handler) set_error_handler = nullptr;
  AlsaLibrary a{};
  const bool found =
      Find(library, "snd_lib_error_set_handler", set_error_handler) &&
      Find(library, "snd_pcm_open", a.pcm_open) && Find(library, "snd_pcm_close", a.pcm_close) &&
      Find(library, "snd_pcm_hw_params_malloc", a.hw_params_malloc) &&
      Find(library, "snd_pcm_hw_params_free", a.hw_params_free) &&
      Find(library, "snd_pcm_hw_params_any", a.hw_params_any) &&
      Find(library, "snd_pcm_hw_params_set_access", a.hw_params_set_access) &&
      Find(library, "snd_pcm_hw_params_set_format", a.hw_params_set_format) &&
      Find(library, "snd_pcm_hw_params_set_channels", a.hw_params_set_channels) &&
      Find(library, "snd_pcm_hw_params_set_rate", a.hw_params_set_rate) &&
      Find(library, "snd_pcm_hw_params_set_rate_near", a.hw_params_set_rate_near) &&
      Find(library, "snd_pcm_hw_params_set_buffer_time_near", a.hw_params_set_buffer_time_near) &&
      Find(library, "snd_pcm_hw_params_set_period_time_near", a.hw_params_set_period_time_near) &&
      Find(library, "snd_pcm_hw_params", a.hw_params) &&
      Find(library, "snd_pcm_sw_params_malloc", a.sw_params_malloc) &&
      Find(library, "snd_pcm_sw_params_free", a.sw_params_free) &&
      Find(library, "snd_pcm_sw_params_current", a.sw_params_current) &&
      Find(library, "snd_pcm_sw_params_set_start_threshold", a.sw_params_set_start_threshold) &&
      Find(library, "snd_pcm_sw_params", a.sw_params) &&
      Find(library, "snd_pcm_writei", a.writei) && Find(library, "snd_pcm_delay", a.delay) &&
      Find(library, "snd_pcm_prepare", a.prepare) && Find(library, "snd_pcm_drop", a.drop);
  if (!found) {
    ::dlclose(library);
    return std::nullopt;
  }
  set_error_handler(Say_Nothing);
  return a;
}

}  // namespace frontend::terminal
