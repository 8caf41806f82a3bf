#pragma once
// What several benchmark programs set up alike.

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/ports/bundle_manager.h"
#include "core/ports/scenes.h"

namespace lumidell {

// A folder of its own for the run, removed at the end.
class BenchFolder {
 public:
  BenchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lumidell-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      std::perror("cannot make a temporary folder for the benchmark");
      std::exit(1);
    }
    path_ = pattern;
  }
  ~BenchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A bundle manager with nothing cached and a scene changer that changes nothing: the benchmarks
// measure the data work, not what follows it.
class NoBundles final : public IBundleManager {
 public:
  void StartPrepareBundle() override {}
  bool HasPredownload(std::string_view) const override { return false; }
};

class NoScenes final : public IScenes {
 public:
  void LoadScene(const std::string&, bool) override {}
  void LoadSceneDirect(const std::string&) override {}
};

}  // namespace lumidell
