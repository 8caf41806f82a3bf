#pragma once
// A world on a manual clock at 60 frames a second with its tween manager, and a journal that
// callbacks write to so tests compare whole orders at once.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/base/clock.h"
#include "platform/engine/main_loop.h"
#include "platform/engine/world.h"
#include "platform/tween/tween_manager.h"

namespace lumidell::platform::tweentest {

using Journal = std::vector<std::string>;

class TweenTest : public ::testing::Test {
 protected:
  void Frames(int n) { loop.RunFrames(n); }
  // One frame of `seconds` (the scaled step is held to the world's maximum delta).
  void Frame(double seconds) {
    clock.Advance(seconds);
    world.Tick();
  }
  auto Note(std::string what) {
    return [this, what = std::move(what)] { journal.push_back(what); };
  }
  Journal Take() { return std::exchange(journal, {}); }

  ManualClock clock;
  Journal journal;
  World world{clock};
  MainLoop loop{world, clock};
  TweenManager tweens{world};
};

}  // namespace lumidell::platform::tweentest
