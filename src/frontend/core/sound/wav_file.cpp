/*
 * Builds a WAV file in memory: a 44-byte header put together field by field, least significant
 * byte first whatever the host's order, then the samples as 16-bit integers.
 */
#include "frontend/core/sound/wav_file.h"

#include <algorithm>
#include <cstdint>

#include "frontend/core/sound/band_limited_step.h"

namespace frontend::core {

namespace {

void Put_Le(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

std::string Wav_Bytes(const std::vector<float>& samples, int sample_rate) {
  constexpr int Bytes_Per_Sample = 2;
  const auto data_bytes = static_cast<std::uint32_t>(samples.size() * Bytes_Per_Sample);
  std::string out;
  out.reserve(44 + data_bytes);
  out += "RIFF";
  // This size counts only what follows it, 36 more header bytes and the data: 100 samples give
  // 236.
  Put_Le(out, 36 + data_bytes, 4);
  out += "WAVEfmt ";
  Put_Le(out, 16, 4);  // the size of the format chunk
  Put_Le(out, 1, 2);   // PCM
  Put_Le(out, 1, 2);   // one channel
  Put_Le(out, static_cast<std::uint32_t>(sample_rate), 4);
  Put_Le(out, static_cast<std::uint32_t>(sample_rate * Bytes_Per_Sample), 4);
  Put_Le(out, Bytes_Per_Sample, 2);
  Put_Le(out, 16, 2);
  out += "data";
  Put_Le(out, data_bytes, 4);
  for (float s : samples) {
    // Clipped before scaling, since 2.0 would give 65534, more than 16 bits hold; -1 gives -32767.
    const auto v =
        static_cast<std::int16_t>(step_math::Round(std::clamp(s, -1.0f, 1.0f) * 32767.0));
    Put_Le(out, static_cast<std::uint16_t>(v), 2);
  }
  return out;
}

}  // namespace frontend::core
