#pragma once
// Placeholder sound clips made from sine tones, so the game has something to play before real
// sounds exist: tools/make_sounds writes them into resources/Sounds/.

#include <string>
#include <vector>

namespace lumidell::platform {

struct ToneSpec {
  std::vector<double> frequencies{440.0};  // Hz; several make a chord
  double seconds = 0.1;
  double volume = 0.5;         // peak, 0..1
  double fadeSeconds = 0.005;  // in and out, so the clip neither starts nor ends with a click
  int sampleRate = 22050;
};

// The bytes of a mono 16-bit PCM WAV file holding the tone. Values out of range are held to
// sound ones (0 to 10 s, 8000 to 48000 samples a second, frequencies up to half the rate).
std::string MakeToneWav(const ToneSpec& tone);

}  // namespace lumidell::platform
