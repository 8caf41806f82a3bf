#pragma once
// The room's sharing panel: a capture of the room (without its change buttons) shown on the
// panel and written as a PNG file into the data folder. Only the newest captures are kept, so
// sharing often cannot fill the disk.
//
// ScreenShotTaker is the capture itself: at the end of the frame it draws the scene once more,
// reads the picture back, keeps it as a texture and tells its listeners.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/base/result.h"
#include "platform/engine/routine.h"
#include "platform/engine/signal.h"
#include "platform/engine/weak_ref.h"
#include "platform/render/pixel_image.h"
#include "platform/ui/sprite.h"
#include "shell/panels/base_panel.h"

namespace lumidell::platform {
class GameObject;
class ICalendarClock;
class Image;
}  // namespace lumidell::platform

namespace lumidell::shell {

class ScreenShotTaker final : public platform::Component {
 public:
  ~ScreenShotTaker() override;
  // Heard once at the end of every capture.
  platform::Signal<> onCaptureEnd;
  void Capture();
  const std::optional<platform::PixelImage>& picture() const { return picture_; }
  const std::optional<platform::Sprite>& sprite() const { return sprite_; }

 private:
  platform::Routine TakeAtEndOfFrame();
  std::optional<platform::PixelImage> picture_;
  std::optional<platform::Sprite> sprite_;
};

struct CaptureScreenShotServices {
  std::filesystem::path dataFolder;
  const platform::ICalendarClock& clock;  // the local time names the files
  std::function<platform::Result<std::string>(const platform::PixelImage&)> encodePng;
};

// Over the display and its panels, under the curtain.
inline constexpr int kSharingSortingOrder = 60;

class CaptureScreenShot final : public BasePanel {
 public:
  static constexpr const char* kFilePrefix = "Brasko-Screenshot";
  static constexpr int kKeptScreenshots = 20;

  explicit CaptureScreenShot(CaptureScreenShotServices services);

  platform::WeakRef<ScreenShotTaker> taker;
  platform::WeakRef<platform::GameObject> ChangeFuniture;
  platform::WeakRef<platform::GameObject> CanvasResult;
  platform::WeakRef<platform::Image> imgResult;
  std::string filePath;
  platform::WeakRef<platform::GameObject> CaptureEffect;

  void OnCaptureScreenShot();
  void OnBtnCloseClick() { OnHide(); }
  void OnBtnShareClick() {}
  void OnHide() override;
  void CaptureEndDelegate();

  // 100-ns units since 0001-01-01 00:00 of the local time `t`.
  static std::int64_t Ticks(int year, int month, int day, int hour, int minute, int second, int millisecond);

 private:
  platform::Routine CaptureAfterDelay();
  void RemoveOldScreenshots() const;

  CaptureScreenShotServices services_;
  std::optional<platform::Signal<>::Id> listening_;
};

// The sharing panel of the room view on its own layer of `canvas`, with its camera button on
// the room's canvas beside the change-furniture control (which it hides while it is up): the
// flash, the result card with the picture, its close and share buttons, and the taker.
CaptureScreenShot& BuildCaptureScreenShot(platform::GameObject& canvas, platform::GameObject& roomCanvas,
                                          CaptureScreenShotServices services);

}  // namespace lumidell::shell
