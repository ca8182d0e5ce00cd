// libasound, the ALSA library, loaded when the terminal looks for a sound device rather than
// linked: a start without sound never maps it, and a machine without it runs the program all
// the same, without sound. Once loaded it stays loaded, as the library expects of its users.
#pragma once

#include <alsa/asoundlib.h>

#include <optional>

namespace frontend::terminal {

// The library's functions the speaker uses, with the types its header gives them.
struct AlsaLibrary {
  decltype(&snd_pcm_open) pcm_open;
  decltype(&snd_pcm_close) pcm_close;
  decltype(&snd_pcm_hw_params_malloc) hw_params_malloc;
  decltype(&snd_pcm_hw_params_free) hw_params_free;
  decltype(&snd_pcm_hw_params_any) hw_params_any;
  decltype(&snd_pcm_hw_params_set_access) hw_params_set_access;
  decltype(&snd_pcm_hw_params_set_format) hw_params_set_format;
  decltype(&snd_pcm_hw_params_set_channels) hw_params_set_channels;
  decltype(&snd_pcm_hw_params_set_rate) hw_params_set_rate;
  decltype(&snd_pcm_hw_params_set_rate_near) hw_params_set_rate_near;
  decltype(&snd_pcm_hw_params_set_buffer_time_near) hw_params_set_buffer_time_near;
  decltype(&snd_pcm_hw_params_set_period_time_near) hw_params_set_period_time_near;
  decltype(&snd_pcm_hw_params) hw_params;
  decltype(&snd_pcm_sw_params_malloc) sw_params_malloc;
  decltype(&snd_pcm_sw_params_free) sw_params_free;
  decltype(&snd_pcm_sw_params_current) sw_params_current;
  decltype(&snd_pcm_sw_params_set_start_threshold) sw_params_set_start_threshold;
  decltype(&snd_pcm_sw_params) sw_params;
  decltype(&snd_pcm_writei) writei;
  decltype(&snd_pcm_delay) delay;
  decltype(&snd_pcm_prepare) prepare;
  decltype(&snd_pcm_drop) drop;

  // The library's functions, with its messages silenced: it would print them on standard
  // error, which is the user's terminal. None when it is not installed or lacks one of them.
  static std::optional<AlsaLibrary> Load();
};

}  // namespace frontend::terminal
