#pragma once
// A world on a manual clock at 60 frames a second, and a scriptable component that writes each
// hook it receives into a journal ("name.Hook"), so tests compare whole orders at once.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/clock.h"
#include "platform/engine/main_loop.h"
#include "platform/engine/world.h"

namespace lumidell::platform::enginetest {

using Journal = std::vector<std::string>;

class Scripted : public Component {
 public:
  Scripted(Journal& journal, std::string name) : journal_(journal), name_(std::move(name)) {}

  std::function<void(Scripted&)> onAwake, onEnable, onStart, onUpdate, onDisable, onDestroy;
  int updates = 0;

  const std::string& name() const { return name_; }
  void Note(const std::string& what) { journal_.push_back(name_ + "." + what); }

 protected:
  void Awake() override { Hook("Awake", onAwake); }
  void OnEnable() override { Hook("OnEnable", onEnable); }
  void Start() override { Hook("Start", onStart); }
  void Update() override {
    ++updates;
    Hook("Update", onUpdate);
  }
  void OnDisable() override { Hook("OnDisable", onDisable); }
  void OnDestroy() override { Hook("OnDestroy", onDestroy); }

 private:
  void Hook(const char* what, const std::function<void(Scripted&)>& extra) {
    Note(what);
    if (extra) extra(*this);
  }

  Journal& journal_;
  std::string name_;
};

// Counts coroutine frames released: put one on a routine's stack.
struct FrameGuard {
  int& released;
  ~FrameGuard() { ++released; }
};

class EngineTest : public ::testing::Test {
 protected:
  // One object with one Scripted component of the same name.
  Scripted& Make(const std::string& name, GameObject* parent = nullptr) {
    GameObject& go = parent ? parent->CreateChild(name) : world.CreateGameObject(name);
    return go.AddComponent<Scripted>(journal, name);
  }
  void Frames(int n) { loop.RunFrames(n); }
  // The journal so far, and a fresh one for the next step of the test.
  Journal Take() { return std::exchange(journal, {}); }

  // The journal outlives the world: its teardown still writes OnDestroy lines.
  ManualClock clock;
  Journal journal;
  World world{clock};
  MainLoop loop{world, clock};
};

}  // namespace lumidell::platform::enginetest
