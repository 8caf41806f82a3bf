/*
 * Locates and reads the resource files the rig loads, and compiles the rig's template bodies for
 * the two boards the header declares extern.
 */
#include "tests/board/board_rig.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace lumidell::boardtest {

std::string ResourcesFolder() {
  const char* env = std::getenv("LUMIDELL_RESOURCES");
  return env ? env : "resources";
}

std::string ReadText(const std::string& path) {
  // A file that cannot be opened gives an empty string, not an error.
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

template class BasicBoardRig<TestBoard>;
template class BasicBoardRig<GamePlayController>;

}  // namespace lumidell::boardtest
