// Writes the placeholder sound clips: short sine tones for effects and a soft chord for the music
// loop, small enough to keep in the repository. Run from the repository root:
//
//   build/debug/tools/lumidell_make_sounds resources/Sounds

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "platform/audio/tone_wav.h"
#include "platform/base/file_io.h"

namespace {

struct Clip {
  const char* name;
  lumidell::platform::ToneSpec tone;
};

// Each clip under 100 KB: 22050 samples a second of 16-bit mono is 44 KB a second.
const std::vector<Clip>& Clips() {
  static const std::vector<Clip> clips = {
      {"sfx_button", {{880.0}, 0.08, 0.5, 0.005}},
      {"sfx_merge_0", {{523.25, 783.99}, 0.15, 0.5, 0.01}},
      {"sfx_spawn_manual", {{659.25}, 0.06, 0.45, 0.005}},
      {"music_main", {{261.63, 329.63, 392.0}, 2.0, 0.25, 0.05}},
  };
  return clips;
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path folder = argc > 1 ? argv[1] : "resources/Sounds";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    std::cerr << "cannot make " << folder << ": " << ec.message() << "\n";
    return 1;
  }
  int failures = 0;
  for (const Clip& clip : Clips()) {
    const std::filesystem::path path = folder / (std::string(clip.name) + ".wav");
    const std::string bytes = lumidell::platform::MakeToneWav(clip.tone);
    lumidell::platform::Status written = lumidell::platform::WriteFileAtomic(path, bytes);
    if (!written) {
      std::cerr << written.message() << "\n";
      ++failures;
      continue;
    }
    std::cout << path.string() << " (" << bytes.size() << " bytes)\n";
  }
  return failures == 0 ? 0 : 1;
}
