/*
 * Captures the room, shows the picture on a result card and saves it as a PNG. A press of the
 * camera button starts the flash and a coroutine that hides the change-furniture controls, waits,
 * then asks the taker for a picture. The taker renders and reads back at the end of the frame and
 * emits onCaptureEnd, which brings control back to the panel to show the card, write the file and
 * prune old ones. The card stays hidden until then, so it is not in the picture. OnHide brings the
 * controls back and puts the taker to sleep.
 */
#include "shell/panels/capture_screen_shot.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "decoration/rooms/deco_controller.h"
#include "platform/anim/animator.h"
#include "platform/base/clock.h"
#include "platform/base/file_io.h"
#include "platform/base/folder_entries.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/render/renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_renderer.h"
#include "platform/ui/image.h"
#include "shell/uikit/theme.h"

namespace lumidell::shell {
namespace {

using platform::GameObject;
using platform::Log;

// Days from 0001-01-01 to the date, on the proleptic Gregorian calendar.
std::int64_t DaysFromYearOne(int y, int m, int d) {
  static constexpr int kBefore[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  // Counts whole years before y, with one leap day per 4 years, none per 100, one per 400. For
  // 1970-01-01 that is 1969 * 365 + 492 - 19 + 4 = 719162 days.
  const std::int64_t years = y - 1;
  std::int64_t days = years * 365 + years / 4 - years / 100 + years / 400;
  days += kBefore[std::clamp(m, 1, 12) - 1] + (d - 1);
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  // The table holds common-year offsets, so a leap year adds its extra day from March on:
  // 2024-03-01 is 59 + 1 = 60 days into its year.
  if (leap && m > 2) ++days;
  return days;
}

}  // namespace

// The taker owns the texture behind its sprite, and destroying the sprite value alone would not
// release it from the renderer.
ScreenShotTaker::~ScreenShotTaker() {
  if (sprite_) {
    if (auto* renderer = world().services().Get<platform::IRenderer>()) renderer->DestroyTexture(sprite_->texture);
  }
}

void ScreenShotTaker::Capture() { (void)StartCoroutine(TakeAtEndOfFrame()); }

platform::Routine ScreenShotTaker::TakeAtEndOfFrame() {
  co_await platform::EndOfFrame{};
  auto* renderer = world().services().Get<platform::IRenderer>();
  if (!renderer) {
    Log::Error("ScreenShotTaker: nothing draws the screen");
    co_return;
  }
  platform::CanvasRenderer(world(), *renderer).Render();
  auto shot = renderer->Capture();
  if (!shot) {
    Log::Error("ScreenShotTaker: " + shot.message());
    co_return;
  }
  // The previous texture is released before the new one is made, so repeated captures hold one
  // texture at a time. If creating the new one fails, the sprite stays empty, but the pixels are
  // still kept and listeners are told, so the file can be written without a preview.
  if (sprite_) renderer->DestroyTexture(sprite_->texture);
  sprite_.reset();
  if (auto texture = renderer->CreateTexture(*shot)) {
    sprite_ = platform::Sprite{
        .texture = *texture, .region = {0, 0, double(shot->width), double(shot->height)}, .name = "Screenshot"};
  }
  // Moved last, because CreateTexture and the sprite's region above still read the shot.
  picture_ = std::move(shot.value());
  onCaptureEnd.Emit();
}

// The services hold the clock by reference, so the clock must outlive this panel.
CaptureScreenShot::CaptureScreenShot(CaptureScreenShotServices services) : services_(std::move(services)) {
  panelType = PanelType::Sharing;
}

std::int64_t CaptureScreenShot::Ticks(int year, int month, int day, int hour, int minute, int second, int millisecond) {
  const std::int64_t seconds = DaysFromYearOne(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
  // A second is 10,000,000 units and a millisecond 10,000. The day count is 64-bit, which keeps
  // the product from overflowing: 1970-01-01 00:00 gives 621355968000000000.
  return seconds * 10'000'000 + std::int64_t{millisecond} * 10'000;
}

void CaptureScreenShot::OnCaptureScreenShot() {
  SetActive(CaptureEffect, true);
  ScreenShotTaker* camera = taker.get();
  if (!camera) {
    Log::Error("CaptureScreenShot: no screenshot taker");
    return;
  }
  camera->gameObject().SetActive(true);
  // One subscription at a time: a second press before the capture ends must not add another
  // listener, or the end would be handled twice. The weak reference lets the handler do nothing
  // once the panel is gone.
  if (!listening_) {
    platform::WeakRef<CaptureScreenShot> self(*this);
    listening_ = camera->onCaptureEnd.Add(*this, [self] {
      if (CaptureScreenShot* panel = self.get()) panel->CaptureEndDelegate();
    });
  }
  (void)StartCoroutine(CaptureAfterDelay());
}

platform::Routine CaptureScreenShot::CaptureAfterDelay() {
  SetActive(ChangeFuniture, false);
  if (DecoController* view = DecoController::Instance(world())) view->ActiveChangeFurnitureItemButton(false);
  OnShow(PanelType::Sharing);
  // The wait outlasts the 0.3 second flash, so the white overlay is fully transparent when the
  // picture is taken.
  co_await platform::WaitForSeconds{0.5};
  if (ScreenShotTaker* camera = taker.get()) camera->Capture();
}

void CaptureScreenShot::CaptureEndDelegate() {
  SetActive(CanvasResult, true);
  if (GameObject* result = CanvasResult.get()) {
    if (auto* animator = result->GetComponent<platform::Animator>()) animator->Play("Appear");
  }
  ScreenShotTaker* camera = taker.get();
  if (platform::Image* image = imgResult.get(); image && camera) {
    image->SetSprite(camera->sprite());
    image->gameObject().SetPivot({0.5, 0.5});
  }
  // The local time gives the file its name, and its tick count later gives the age order when old
  // files are pruned.
  const platform::CalendarTime now = services_.clock.LocalNow();
  const std::int64_t ticks = Ticks(now.year, now.month, now.day, now.hour, now.minute, now.second, now.millisecond);
  filePath = (services_.dataFolder / (std::string(kFilePrefix) + std::to_string(ticks) + ".png")).string();
  // Without a picture or an encoder no file is written, yet the card is still shown. Encoding and
  // writing errors are logged and do not stop the steps below.
  if (camera && camera->picture() && services_.encodePng) {
    auto png = services_.encodePng(*camera->picture());
    if (!png) {
      Log::Error("CaptureScreenShot: " + png.message());
    } else if (auto written = platform::WriteFileAtomic(filePath, *png); !written) {
      Log::Error("CaptureScreenShot: " + written.message());
    } else {
      // Pruning follows a successful write, so a failed save never costs an older picture.
      RemoveOldScreenshots();
    }
  }
  SetActive(CaptureEffect, false);
  if (camera && listening_) camera->onCaptureEnd.Remove(*listening_);
  // Cleared so that the next press subscribes again.
  listening_.reset();
}

void CaptureScreenShot::RemoveOldScreenshots() const {
  // Newest first by the tick count in the name; only our own regular files are touched.
  std::vector<std::pair<std::int64_t, std::filesystem::path>> shots;
  for (const std::filesystem::path& file : platform::RegularFilesIn(services_.dataFolder)) {
    const std::string name = file.filename().string();
    if (!name.starts_with(kFilePrefix) || !name.ends_with(".png")) continue;
    const std::string digits =
        name.substr(std::string(kFilePrefix).size(), name.size() - 4 - std::string(kFilePrefix).size());
    // At most 18 digits keeps std::stoll in range, since 999999999999999999 fits in 64 bits.
    // Present-day tick counts have exactly 18. A name with anything but digits between prefix and
    // extension is left alone.
    if (digits.empty() || digits.size() > 18 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
      continue;
    shots.emplace_back(std::stoll(digits), file);
  }
  std::sort(shots.begin(), shots.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  // The list is sorted newest first, so the files past the kept count are the oldest: with 23
  // files, indexes 20 to 22 are removed.
  for (std::size_t i = kKeptScreenshots; i < shots.size(); ++i) {
    (void)platform::RemoveEntry(shots[i].second);
  }
}

namespace {

// The capture's flash: bright when it shows, gone before the picture is taken.
class FlashFade final : public platform::Component {
 public:
  static constexpr double kSeconds = 0.3;

 protected:
  // Restarts the fade each time the object is activated, so one flash object serves repeated
  // captures.
  void OnEnable() override { shownAt_ = world().time().time(); }
  void Update() override {
    auto* image = gameObject().GetComponent<platform::Image>();
    if (!image) return;
    // Clamped, so the alpha falls from 0.7 to 0 and stays there: after 0.15 seconds t is 0.5 and
    // the alpha 0.35.
    const double t = std::clamp((world().time().time() - shownAt_) / kSeconds, 0.0, 1.0);
    image->SetColor(platform::Color::White().WithAlpha(static_cast<float>(0.7 * (1.0 - t))));
  }

 private:
  double shownAt_ = 0.0;
};

}  // namespace

CaptureScreenShot& BuildCaptureScreenShot(GameObject& canvas, GameObject& roomCanvas,
                                          CaptureScreenShotServices services) {
  GameObject& root = theme::Stretch(canvas, "CaptureScreenShot");
  auto& layer = root.AddComponent<platform::Canvas>();
  layer.SetOverrideSorting(true);
  layer.SetSortingOrder(kSharingSortingOrder);
  auto& panel = root.AddComponent<CaptureScreenShot>(std::move(services));

  GameObject& flash = theme::Stretch(root, "CaptureEffect");
  theme::Fill(flash, platform::Color::White().WithAlpha(0.7f)).SetRaycastTarget(false);
  flash.AddComponent<FlashFade>();
  // Starts hidden; OnCaptureScreenShot activates it, which is what starts the fade.
  flash.SetActive(false);
  panel.CaptureEffect = flash;

  theme::PanelFrame frame =
      theme::BuildPanelFrame(root, "CanvasResult", {.title = "Your room", .cardSize = {900.0, 1380.0}});
  GameObject& well = theme::Place(*frame.content, "Picture", {0.0, 90.0}, {640.0, 1000.0});
  theme::Fill(well, theme::colors::kPaperDeep, theme::radii::kMedium).SetRaycastTarget(false);
  auto& picture = theme::Stretch(well, "imgResult", 16.0).AddComponent<platform::Image>();
  picture.SetPreserveAspect(true);
  picture.SetRaycastTarget(false);
  panel.imgResult = picture;
  platform::Button& share =
      theme::MakeButton(*frame.content, "btnShare", {0.0, -520.0}, {420.0, theme::metrics::kButtonHeight}, "Share");
  share.onClick.Add(panel, [&panel] { panel.OnBtnShareClick(); });
  frame.close->onClick.Add(panel, [&panel] { panel.OnBtnCloseClick(); });
  theme::AddPanelAnimator(*frame.root);
  frame.root->SetActive(false);
  panel.CanvasResult = *frame.root;

  GameObject& taker = root.CreateChild("ScreenShotTaker");
  panel.taker = taker.AddComponent<ScreenShotTaker>();
  taker.SetActive(false);

  // Looked up by name on the room's canvas, so that object must exist before this builder runs for
  // the panel to hide and restore it.
  panel.ChangeFuniture = roomCanvas.Find("ChangeFuniture");
  platform::Button& camera = theme::MakeButton(roomCanvas, "btnCaptureScreenShot", {-420.0, -450.0}, {132.0, 132.0}, "",
                                               theme::ButtonStyle::Secondary);
  auto& icon = theme::Place(camera.gameObject(), "Icon", {0.0, 4.0}, {76.0, 76.0}).AddComponent<platform::Image>();
  icon.SetEmoji("\xF0\x9F\x93\xB7");  // camera
  icon.SetPreserveAspect(true);
  icon.SetRaycastTarget(false);
  // The button sits on the room's canvas, outside the panel's own tree; the panel is passed as the
  // handler's owner as well as captured by reference.
  camera.onClick.Add(panel, [&panel] { panel.OnCaptureScreenShot(); });
  return panel;
}

// Mirrors CaptureAfterDelay: both the furniture object and the controller's item button hidden
// there come back here.
void CaptureScreenShot::OnHide() {
  BasePanel::OnHide();
  SetActive(CanvasResult, false);
  SetActive(ChangeFuniture, true);
  if (DecoController* view = DecoController::Instance(world())) view->ActiveChangeFurnitureItemButton(true);
  if (ScreenShotTaker* camera = taker.get()) camera->gameObject().SetActive(false);
}

}  // namespace lumidell::shell
