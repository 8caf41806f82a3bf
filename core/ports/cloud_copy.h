#pragma once
// The cloud copy of the save. Uploads happen only while the player is logged in; the cloud layer
// decides that, the save code only hands the record over.

namespace lumidell {

class GameData;

class ICloudCopy {
 public:
  virtual ~ICloudCopy() = default;
  // Called after the save file was written by a save that asked for the upload.
  virtual void PostData(const GameData& gameData) = 0;
};

// Until the cloud layer exists: nothing is uploaded.
class NoCloudCopy final : public ICloudCopy {
 public:
  void PostData(const GameData&) override {}
};

}  // namespace lumidell
