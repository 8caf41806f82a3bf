/*
 * Creates a uniquely named folder and deletes it with its owner, beside helpers that move whole
 * files as raw bytes.
 */
#include "tests/testkit/temp_dir.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace lumidell::testkit {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "lumidell-test-XXXXXX").string();
  // mkdtemp overwrites the X's in place, so the pattern is the folder's real name only afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  // Without owner write and search rights on the folder, its entries could not be removed.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A stream that did not open is at its end at once, which gives the empty string.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace lumidell::testkit
