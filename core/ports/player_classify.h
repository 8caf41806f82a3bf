#pragma once
// The player classification's data load, the last step of parsing the configuration texts.

namespace lumidell {

class IPlayerClassify {
 public:
  virtual ~IPlayerClassify() = default;
  // Reads "Player_Classify_Data" (through the configuration getters) into the classification.
  virtual void LoadData() = 0;
};

// Until the player classification exists.
class NoPlayerClassify final : public IPlayerClassify {
 public:
  void LoadData() override {}
};

}  // namespace lumidell
