#pragma once
// What a scene change needs of the bundle manager: loading one room bundle from its cache file,
// or downloading it first when it is not cached.

#include <functional>
#include <string>

namespace lumidell {

class IBundleLoading {
 public:
  virtual ~IBundleLoading() = default;
  // Answers through exactly one of the two callbacks, on the main thread, possibly inside the
  // call (a bundle already loaded or cached). `url` "" means the bundle's own download address.
  virtual void LoadBundleFromLocalStorage(const std::string& url, const std::string& bundleName,
                                          std::function<void()> finished,
                                          std::function<void(const std::string& message)> error) = 0;
};

// Until the bundle manager exists: no bundle can be had, and each request says so at once.
class NoBundleLoading final : public IBundleLoading {
 public:
  void LoadBundleFromLocalStorage(const std::string&, const std::string&, std::function<void()>,
                                  std::function<void(const std::string& message)> error) override {
    if (error) error("there is no bundle manager yet");
  }
};

}  // namespace lumidell
