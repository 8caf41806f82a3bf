#pragma once
// A scene load or unload that the scene manager performs over the coming frames.
// A load reports progress 0 until its first frame of work, then 0.9 while the scene is ready but
// held (allowSceneActivation false), and 1 with isDone once the scene is built and active.
// Failures (an unknown scene, unloading what is not loaded) end the operation with failed() set.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/scene.h"

namespace lumidell::platform {

class AsyncOperation {
 public:
  enum class Kind { Load, Unload };

  class Key {
    friend class SceneManager;
    Key() = default;
  };
  AsyncOperation(Key, Kind kind, std::string sceneName, LoadSceneMode mode, bool async, std::int64_t requestTick);

  Kind kind() const { return kind_; }
  const std::string& sceneName() const { return sceneName_; }
  double progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool failed() const { return failed_; }
  const std::string& error() const { return error_; }

  // While false, a load stops at progress 0.9; later operations wait behind it.
  bool allowSceneActivation() const { return allowSceneActivation_; }
  void SetAllowSceneActivation(bool allow) { allowSceneActivation_ = allow; }

  // Called once when the operation ends; on an operation that has already ended, at once.
  void OnCompleted(std::function<void(AsyncOperation&)> callback);

 private:
  friend class SceneManager;

  Kind kind_;
  std::string sceneName_;
  LoadSceneMode mode_;
  bool async_;
  std::int64_t requestTick_;
  double progress_ = 0.0;
  bool prepared_ = false;
  bool done_ = false;
  bool failed_ = false;
  bool allowSceneActivation_ = true;
  std::string error_;
  std::vector<std::function<void(AsyncOperation&)>> callbacks_;
};

}  // namespace lumidell::platform
