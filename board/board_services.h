#pragma once
// What a board and its items reach outside themselves. The scene that makes a board hands these
// in; the items reach them through their board, so no board code looks a manager up by itself.

namespace lumidell {

namespace platform {
class IGuidSource;
class IRandom;
}  // namespace platform

namespace hollern::tools {
class SmartPool;
}

class AudioController;
class DataController;
class GlobalTimer;
class IBoardTutorial;
class ITaskNotification;
class ResourceHelper;

struct BoardServices {
  DataController& data;
  GlobalTimer& clock;
  platform::IRandom& random;
  platform::IGuidSource& guids;
  ResourceHelper& resources;
  hollern::tools::SmartPool& pool;
  ITaskNotification& taskPanel;
  IBoardTutorial& tutorial;
  // Silent when absent.
  AudioController* audio = nullptr;
};

}  // namespace lumidell
