/*
 * Plays scripts through the game executable and reads figures out of what a run leaves. Both ways
 * of playing first write the script into the test's folder and keep the game's data in its "data"
 * subfolder, so calls with the same folder share one save. The other helpers work on a finished
 * run's picture or output.
 */
#include "tests/e2e/play_kit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <sstream>

#include "platform/render/png.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell::e2e {

double Share(const std::filesystem::path& file, Rgb colour, int x0, int y0, int x1, int y1) {
  auto decoded = platform::DecodePng(testkit::ReadFile(file));
  EXPECT_TRUE(decoded.ok()) << file;
  // The expectation above has already failed the test; returning 0 avoids reading a picture that
  // was not decoded.
  if (!decoded.ok()) return 0;
  const platform::PixelImage& shot = decoded.value();
  int hits = 0, all = 0;
  for (int y = y0; y < y1; y += 2) {
    for (int x = x0; x < x1; x += 2) {
      // Canvas y grows upwards while rows count from the top: in a picture 1920 high, y 0 is row
      // 1919.
      const std::uint8_t* p = shot.PixelAt(x, shot.height - 1 - y);
      ++all;
      hits += std::abs(p[0] - colour.r) <= 12 && std::abs(p[1] - colour.g) <= 12 && std::abs(p[2] - colour.b) <= 12;
    }
  }
  // An empty rectangle samples nothing and gives 0 instead of dividing by zero.
  return all ? static_cast<double>(hits) / all : 0;
}

testkit::ProcessResult Play(const testkit::TempDir& dir, const std::string& name, const std::string& script) {
  testkit::WriteFile(dir / name, script);
  return testkit::RunProcess(LUMIDELL_EXE, {"--headless", "--tutorials", "done", "--play", (dir / name).string(),
                                            "--data-dir", (dir / "data").string()});
}

testkit::ProcessResult PlayWithTutorials(const testkit::TempDir& dir, const std::string& name,
                                         const std::string& script, const std::vector<std::string>& more) {
  testkit::WriteFile(dir / name, script);
  std::vector<std::string> args{"--headless", "--play", (dir / name).string(), "--data-dir", (dir / "data").string()};
  args.insert(args.end(), more.begin(), more.end());
  return testkit::RunProcess(LUMIDELL_EXE, args);
}

std::string BotLines(const std::string& output) {
  std::istringstream in(output);
  std::string line, lines;
  while (std::getline(in, line)) {
    if (line.starts_with("bot: ")) lines += line + "\n";
  }
  return lines;
}

}  // namespace lumidell::e2e
