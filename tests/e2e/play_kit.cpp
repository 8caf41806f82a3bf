#include "tests/e2e/play_kit.h"

#include <sstream>

namespace lumidell::e2e {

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
