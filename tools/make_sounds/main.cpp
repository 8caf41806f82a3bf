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
      // A merge plays the clip of its level: the higher the level, the brighter the chord.
      {"sfx_merge_01", {{523.25, 783.99}, 0.15, 0.5, 0.01}},
      {"sfx_merge_02", {{587.33, 880.00}, 0.15, 0.5, 0.01}},
      {"sfx_merge_03", {{659.25, 987.77}, 0.15, 0.5, 0.01}},
      {"sfx_merge_04", {{739.99, 1108.73}, 0.15, 0.5, 0.01}},
      {"sfx_merge_05", {{830.61, 1244.51}, 0.15, 0.5, 0.01}},
      {"sfx_merge_06", {{932.33, 1396.91}, 0.15, 0.5, 0.01}},
      {"sfx_merge_07", {{1046.50, 1567.98}, 0.15, 0.5, 0.01}},
      {"sfx_merge_08", {{1174.66, 1760.00}, 0.15, 0.5, 0.01}},
      {"sfx_spawn_manual", {{659.25}, 0.06, 0.45, 0.005}},
      {"music_main", {{261.63, 329.63, 392.0}, 2.0, 0.25, 0.05}},
      // The effects the game plays by name, and the event scenes' music.
      {"base_button", {{1046.5}, 0.06, 0.45, 0.005}},
      {"sfx_bubble_spawn", {{880.0, 1318.51}, 0.12, 0.4, 0.01}},
      {"sfx_bubble_break", {{1567.98}, 0.05, 0.4, 0.005}},
      {"sfx_bubble_get", {{1174.66, 1567.98}, 0.15, 0.45, 0.01}},
      {"sfx_cowebbed_break", {{220.0, 233.08}, 0.12, 0.45, 0.01}},
      {"sfx_spawn_auto", {{587.33}, 0.06, 0.35, 0.005}},
      {"sfx_collect_coins", {{1318.51, 1975.53}, 0.12, 0.45, 0.01}},
      {"sfx_collect_energy", {{392.0, 587.33}, 0.15, 0.45, 0.01}},
      {"sfx_collect_gems", {{1567.98, 2349.32}, 0.15, 0.4, 0.01}},
      {"sfx_collect_experience", {{659.25, 987.77}, 0.15, 0.45, 0.01}},
      {"sfx_activate_timeskip", {{293.66, 440.0, 587.33}, 0.3, 0.4, 0.02}},
      {"sfx_oven_complete", {{783.99, 987.77, 1174.66}, 0.35, 0.4, 0.02}},
      {"sfx_gem_get", {{2093.0}, 0.08, 0.35, 0.005}},
      {"sfx_lv_up_available", {{523.25, 659.25, 783.99}, 0.3, 0.4, 0.02}},
      {"sfx_lv_up", {{523.25, 659.25, 783.99, 1046.5}, 0.6, 0.4, 0.03}},
      {"sfx_task_complete", {{659.25, 830.61, 987.77}, 0.45, 0.4, 0.02}},
      {"sfx_item_select", {{739.99}, 0.07, 0.4, 0.005}},
      {"sfx_item_confirm", {{587.33, 880.0}, 0.2, 0.45, 0.01}},
      {"sfx_transition", {{196.0, 293.66}, 0.4, 0.3, 0.1}},
      {"music_event", {{293.66, 369.99, 440.0}, 2.0, 0.25, 0.05}},
      {"music_season_event", {{220.0, 277.18, 329.63}, 2.0, 0.25, 0.05}},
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
