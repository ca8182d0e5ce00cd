// Measures rendered sound the way a listener would judge it: its pitch over time from the
// signal's rising zero crossings, and where it is loud at all.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace test {

// The mean frequency in each of `parts` equal slices of [first, last) samples.
inline std::vector<double> Pitch_Profile(const std::vector<float>& s, std::size_t first,
                                         std::size_t last, int parts, int rate) {
  std::vector<double> crossings;  // fractional sample positions of rising zero crossings
  for (std::size_t i = first + 1; i < last && i < s.size(); ++i) {
    if (s[i - 1] < 0 && s[i] >= 0) crossings.push_back(i - 1 + s[i - 1] / (s[i - 1] - s[i]));
  }
  std::vector<double> profile;
  const double width = static_cast<double>(last - first) / parts;
  for (int p = 0; p < parts; ++p) {
    const double from = first + p * width, to = from + width;
    double begin = -1, end = -1;
    int periods = -1;
    for (double c : crossings) {
      if (c < from || c >= to) continue;
      if (begin < 0) begin = c;
      end = c;
      ++periods;
    }
    profile.push_back(periods > 0 ? periods * rate / (end - begin) : 0.0);
  }
  return profile;
}

struct Span {
  std::size_t first = 0, last = 0;  // samples, last exclusive
};

// The samples from the first to the last whose level reaches `fraction` of the loudest.
inline Span Loud_Span(const std::vector<float>& s, double fraction) {
  double peak = 0;
  for (float v : s) peak = std::max(peak, std::abs(static_cast<double>(v)));
  Span span{s.size(), 0};
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (std::abs(s[i]) < fraction * peak) continue;
    span.first = std::min(span.first, i);
    span.last = i + 1;
  }
  return span;
}

// A sound device plays exact silence whenever its queue runs dry, as it does when a busy
// machine keeps the program from refilling it in time: the rest of the sound then comes late
// but unchanged. What the program made, in [first, last), is the samples without those gaps
// (a rendered sample is never exactly zero while the speaker sounds).
inline std::vector<float> Without_Dry_Gaps(const std::vector<float>& s, Span span) {
  std::vector<float> made;
  for (std::size_t i = span.first; i < span.last && i < s.size(); ++i)
    if (s[i] != 0.0f) made.push_back(s[i]);
  return made;
}

// A sound device's recording of mono float samples, as the bytes it wrote.
inline std::vector<float> Float_Samples(const std::string& bytes) {
  std::vector<float> s(bytes.size() / sizeof(float));
  std::memcpy(s.data(), bytes.data(), s.size() * sizeof(float));
  return s;
}

// The recording of two sounds with a pause between them, cut in the middle of its loud part:
// each half holds one of them. Both are empty when nothing in it is loud.
inline std::array<std::vector<float>, 2> Two_Halves(const std::vector<float>& s) {
  const Span all = Loud_Span(s, 0.1);
  if (all.last <= all.first) return {};
  const auto middle = static_cast<long>((all.first + all.last) / 2);
  return {std::vector<float>(s.begin(), s.begin() + middle),
          std::vector<float>(s.begin() + middle, s.end())};
}

}  // namespace test
