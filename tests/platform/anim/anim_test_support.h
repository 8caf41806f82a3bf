#pragma once
// A world on a manual clock at 60 frames a second, and a journal for callbacks.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/base/clock.h"
#include "platform/engine/main_loop.h"
#include "platform/engine/world.h"

namespace lumidell::platform::animtest {

using Journal = std::vector<std::string>;

class AnimTest : public ::testing::Test {
 protected:
  void Frames(int n) { loop.RunFrames(n); }
  Journal Take() { return std::exchange(journal, {}); }

  ManualClock clock;
  Journal journal;
  World world{clock};
  MainLoop loop{world, clock};
};

}  // namespace lumidell::platform::animtest
