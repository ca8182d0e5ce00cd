// Sound written out as a WAV file: 16-bit PCM, one channel.
#pragma once

#include <string>
#include <vector>

namespace frontend::core {

// The whole file's bytes: samples from -1 to 1 (clipped), at `sample_rate`.
std::string Wav_Bytes(const std::vector<float>& samples, int sample_rate);

}  // namespace frontend::core
