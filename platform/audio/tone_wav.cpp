/*
 * Builds a whole WAV file in one string: the spec is first brought into range, then a 44-byte
 * header is written, then one loop mixes the sines sample by sample. The sample count is settled
 * before the header, because the sizes stored there depend on it.
 */
#include "platform/audio/tone_wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace lumidell::platform {

namespace {

constexpr double kPi = 3.14159265358979323846;

void PutU32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void PutU16(std::string& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

// std::clamp would let a NaN through, so a value that is not finite takes the fallback.
double Held(double value, double low, double high, double fallback) {
  return std::isfinite(value) ? std::clamp(value, low, high) : fallback;
}

}  // namespace

std::string MakeToneWav(const ToneSpec& tone) {
  const int rate = std::clamp(tone.sampleRate, 8000, 48000);
  const double seconds = Held(tone.seconds, 0.0, 10.0, 0.0);
  const double volume = Held(tone.volume, 0.0, 1.0, 0.0);
  const double fade = Held(tone.fadeSeconds, 0.0, seconds / 2.0, 0.0);
  std::vector<double> frequencies;
  for (double f : tone.frequencies) {
    // Compared with the held rate, not the requested one: above half of it a sine would be heard
    // as a different, lower tone.
    if (std::isfinite(f) && f > 0.0 && f <= rate / 2.0) frequencies.push_back(f);
  }
  const auto samples = static_cast<std::uint32_t>(std::lround(seconds * rate));
  // Two bytes a sample: 0.1 s at 22050 gives 2205 samples and 4410 bytes.
  const std::uint32_t dataBytes = samples * 2;

  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  PutU32(out, 36 + dataBytes);
  out += "WAVE";
  out += "fmt ";
  PutU32(out, 16);
  PutU16(out, 1);  // PCM
  PutU16(out, 1);  // mono
  PutU32(out, static_cast<std::uint32_t>(rate));
  PutU32(out, static_cast<std::uint32_t>(rate) * 2);
  PutU16(out, 2);
  PutU16(out, 16);
  out += "data";
  PutU32(out, dataBytes);

  for (std::uint32_t i = 0; i < samples; ++i) {
    const double t = static_cast<double>(i) / rate;
    double s = 0.0;
    for (double f : frequencies) s += std::sin(2.0 * kPi * f * t);
    if (!frequencies.empty()) s /= static_cast<double>(frequencies.size());
    double envelope = 1.0;
    // Ramps up from 0 and back down; with a fade of 0.005 s, t = 0.0025 gives 0.5. The fade is at
    // most half the length, so the ramps never overlap.
    if (fade > 0.0) envelope = std::min({1.0, t / fade, (seconds - t) / fade});
    const double value = std::clamp(s * volume * std::max(0.0, envelope), -1.0, 1.0);
    const auto sample = static_cast<std::int16_t>(std::lround(value * 32767.0));
    PutU16(out, static_cast<std::uint16_t>(sample));
  }
  return out;
}

}  // namespace lumidell::platform
