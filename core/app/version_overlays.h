#pragma once
// Small on-screen texts: the frame-time overlay of test builds and the two version labels.

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/weak_ref.h"

namespace lumidell::platform {
class Text;
}

namespace lumidell {

class IPlayerClassify;

// The smoothed frame time and rate, and the version, over the screen. Each frame closes a tenth
// of the gap between the smoothed duration and the last frame's real duration.
class FPSDisplay final : public platform::Component {
 public:
  // `frameText` and `versionText` are the two labels; either may be null.
  FPSDisplay(std::string version, platform::Text* frameText, platform::Text* versionText);

  std::string Version;
  float deltaTime = 0.0f;

  // The label height for a screen `screenHeight` pixels high.
  static int TextHeight(int screenHeight) { return screenHeight * 2 / 100; }
  // "12.3 ms (81 fps)".
  std::string FrameText() const;
  void Step(double unscaledFrameSeconds);

 protected:
  void Update() override;

 private:
  void Show();
  platform::WeakRef<platform::Text> frameText_, versionText_;
};

// "Ver " and the version, with "_" and the player's tier when asked.
class SHowVersion final : public platform::Component {
 public:
  SHowVersion(std::string appVersion, IPlayerClassify* classify)
      : version_(std::move(appVersion)), classify_(classify) {}
  bool ShowPlayerClassifyLevel = false;

 protected:
  void OnEnable() override;

 private:
  std::string version_;
  IPlayerClassify* classify_;
};

// "Version " and the version.
class VersionDisplay final : public platform::Component {
 public:
  explicit VersionDisplay(std::string appVersion) : version_(std::move(appVersion)) {}

 protected:
  void Start() override;

 private:
  std::string version_;
};

}  // namespace lumidell
