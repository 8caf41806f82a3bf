/*
 * Builds and runs the home icon, the full-screen picture and the full-screen video on top of the
 * controller's cached media. Each view is assembled first with its object tree and click handlers;
 * its medium is read from disk only later, in Start or, for the icon, in the Appear routine. The
 * two full-screen views set the world's time scale to 0 in Start and back to 1 on closing or
 * destruction, so their own timing has to run on real time. Clicks go back to the controller found
 * through the world, and decoded pictures are held in OwnedTexture, which frees the old one before
 * taking the next.
 */
#include "shell/ads/plenko_ads_views.h"

#include <algorithm>
#include <cmath>

#include "core/ports/player_classify.h"
#include "core/ui/theme.h"
#include "platform/base/file_io.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/render/renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/text.h"
#include "platform/video/animated_webp.h"
#include "shell/ads/plenko_ads_controller.h"

namespace lumidell::shell {
namespace {

using platform::GameObject;

// Positions are offsets from the canvas centre, so half the width or height minus a margin gives a
// place near an edge: 1080 / 2 - 90 = 450.
constexpr double kCanvasWidth = 1080.0;
constexpr double kCanvasHeight = 1920.0;
constexpr const char* kIconTask = "0_1_7";
constexpr int kIconHighestClass = 3;

// May be null, in which case callers show or free nothing.
platform::IRenderer* RendererOf(platform::World& world) { return world.services().Get<platform::IRenderer>(); }

// The largest size of that aspect inside the box.
platform::Vec2 FitInside(double width, double height, platform::Vec2 box) {
  // A medium without a usable size takes the whole box, which also avoids dividing by zero.
  // Otherwise the tighter side decides: 1080 x 1920 in a box of 1000 x 1660 scales by min(0.926,
  // 0.865) and becomes 933.75 x 1660. Small media are enlarged the same way.
  if (width <= 0.0 || height <= 0.0) return box;
  const double scale = std::min(box.x / width, box.y / height);
  return {width * scale, height * scale};
}

// The picture of a cached medium as a texture, through the renderer's hardened PNG decoder.
platform::TextureId LoadPicture(platform::World& world, PlenkoAdsController& controller, const AdsElement& element) {
  platform::IRenderer* renderer = RendererOf(world);
  const std::filesystem::path path = controller.GetAdsPath(element);
  // Every failure here gives an empty id, which callers take as "no picture". The path is empty
  // when the element's name is not plain.
  if (!renderer || path.empty() || platform::TypeOf(path) != platform::EntryType::File) return {};
  auto bytes = platform::ReadFileBytes(path, platform::FinalLink::Refuse);
  // The download's cap of 8 MiB holds for the cached file too; a file of exactly that size still
  // passes.
  if (!bytes || bytes->size() > kMaxCampaignMediumBytes) return {};
  auto texture = renderer->CreateTextureFromPng(*bytes);
  if (!texture) {
    platform::Log::Warning("Cross-promotion: " + element.name + " does not decode: " + texture.message());
    return {};
  }
  return *texture;
}

GameObject& FullScreenRoot(platform::World& world, const std::string& name) {
  GameObject& root = platform::CreateCanvasRoot(world, name, kPlenkoAdsSortingOrder);
  GameObject& shade = theme::Stretch(root, "Shade");
  theme::Fill(shade, platform::Color::FromRgb(0x1B1410));  // takes every tap under the view
  return root;
}

}  // namespace

// The old texture is destroyed through the world it came from, before the new pair is stored.
// Without arguments this only releases. Never pass the id already held: it would be destroyed and
// then kept.
void OwnedTexture::Reset(platform::World* world, platform::TextureId id) {
  if (world_ && id_) {
    if (platform::IRenderer* renderer = RendererOf(*world_)) renderer->DestroyTexture(id_);
  }
  world_ = world;
  id_ = id;
}

// --- the picture -------------------------------------------------------------------------------

PlenkoInterstitialAds& PlenkoInterstitialAds::Spawn(platform::World& world, PlenkoAdsController& controller,
                                                    const AdsElement& element) {
  GameObject& root = FullScreenRoot(world, "PlenkoInterstitialAds");
  // Any type other than the landscape one gets the tall box. The box is only an upper limit, since
  // Start shrinks it to the picture's own aspect.
  const bool landscape = element.type == kAdsPictureLandscape;
  GameObject& picture = theme::Place(root, "adsImage", {0.0, 40.0},
                                     landscape ? platform::Vec2{1000.0, 562.0} : platform::Vec2{1000.0, 1660.0});
  auto& view = root.AddComponent<PlenkoInterstitialAds>();
  view.adsData_ = element;
  view.controller_ = &controller;
  view.adsImage_ = &picture.AddComponent<platform::RawImage>();
  // The handlers hold a weak reference, so a click that arrives after the view is gone does
  // nothing.
  platform::WeakRef<PlenkoInterstitialAds> self(view);
  picture.AddComponent<platform::Button>().onClick.Add(view, [self] {
    if (auto* v = self.get()) v->OnClickAds();
  });
  platform::Button& close = theme::MakeCloseButton(root, {kCanvasWidth / 2.0 - 80.0, kCanvasHeight / 2.0 - 80.0});
  close.gameObject().SetName("closeBtn");
  close.onClick.Add(view, [self] {
    if (auto* v = self.get()) v->OnClickClose();
  });
  return view;
}

void PlenkoInterstitialAds::Start() {
  world().time().SetTimeScale(0.0);
  texture_.Reset(&world(), LoadPicture(world(), *controller_, adsData_));
  adsImage_->SetTexture(texture_.id());
  if (texture_.id()) {
    // A non-empty id means LoadPicture found a renderer, so it is not tested for null again.
    if (auto size = RendererOf(world())->SizeOf(texture_.id())) {
      GameObject& picture = adsImage_->gameObject();
      picture.SetSizeDelta(FitInside(size->width, size->height, picture.sizeDelta()));
    }
  } else {
    // Without a picture the view stays up, with the image made invisible, and the close button
    // still has to be pressed to let time run on.
    adsImage_->SetColor(platform::Color::Clear());
  }
}

void PlenkoInterstitialAds::OnDestroy() {
  // Covers a view that goes without its close button. After a regular close the scale is left
  // alone, so a value set since then survives.
  if (!closed_) world().time().SetTimeScale(1.0);
}

void PlenkoInterstitialAds::OnClickAds() {
  if (PlenkoAdsController* controller = PlenkoAdsController::Instance(world())) controller->OnClickAds(adsData_);
}

void PlenkoInterstitialAds::OnClickClose() {
  // Only the first press counts; further ones must not destroy the object or touch the time scale
  // again.
  if (closed_) return;
  closed_ = true;
  world().Destroy(gameObject());
  world().time().SetTimeScale(1.0);
}

// --- the video ---------------------------------------------------------------------------------

PlenkoVideoAds& PlenkoVideoAds::Spawn(platform::World& world, PlenkoAdsController& controller,
                                      const AdsElement& element, std::function<void()> onCloseAndReward,
                                      std::function<void()> onClose) {
  GameObject& root = FullScreenRoot(world, "PlenkoVideoAds");
  const bool landscape = element.type == kAdsVideoLandscape;
  GameObject& video = theme::Place(root, "videoPlayer", {0.0, 0.0},
                                   landscape ? platform::Vec2{1080.0, 608.0} : platform::Vec2{1080.0, 1920.0});
  auto& view = root.AddComponent<PlenkoVideoAds>();
  view.adsData_ = element;
  view.controller_ = &controller;
  view.onCloseAndReward_ = std::move(onCloseAndReward);
  view.onClose_ = std::move(onClose);
  view.video_ = &video.AddComponent<platform::RawImage>();
  // The video itself takes no taps; the link is opened by the install button alone.
  view.video_->SetRaycastTarget(false);

  // The countdown badge and the close button share this corner; one replaces the other when the
  // countdown ends.
  const platform::Vec2 corner{kCanvasWidth / 2.0 - 90.0, kCanvasHeight / 2.0 - 90.0};
  GameObject& circle = theme::Place(root, "countDownCircle", corner, {120.0, 120.0});
  theme::Fill(circle, platform::Color::FromRgb(0x3A2C24), 60.0).SetRaycastTarget(false);
  // The clock face sits inside the round badge: a radial fill is drawn square.
  GameObject& face = theme::Place(circle, "Fill", {0.0, 0.0}, {80.0, 80.0});
  view.countDownCircle_ = &theme::Fill(face, theme::colors::kSecondary);
  view.countDownCircle_->SetRaycastTarget(false);
  view.countDownCircle_->SetType(platform::ImageType::Filled);
  view.countDownCircle_->SetFillMethod(platform::FillMethod::Radial360);
  view.countDownCircle_->SetFillOrigin(platform::fill_origin::kRadialTop);
  GameObject& number = theme::Stretch(circle, "countDownText");
  view.countDownText_ = &theme::AddText(number, "7", theme::TextStyle::Heading);
  view.countDownText_->SetColor(theme::colors::kInk);
  view.countDownText_->SetRaycastTarget(false);

  platform::WeakRef<PlenkoVideoAds> self(view);
  platform::Button& close = theme::MakeCloseButton(root, corner);
  close.gameObject().SetName("closeBtn");
  close.onClick.Add(view, [self] {
    if (auto* v = self.get()) v->OnClickClose();
  });
  view.closeBtn_ = &close.gameObject();
  platform::Button& install =
      theme::MakeButton(root, "installBtn", {0.0, -kCanvasHeight / 2.0 + 180.0}, {560.0, 140.0}, "Install");
  install.onClick.Add(view, [self] {
    if (auto* v = self.get()) v->OnClickAds();
  });
  view.installBtn_ = &install.gameObject();
  // Both buttons stay hidden until DelayEnableBtn has run through, so the view cannot be closed by
  // tapping before that.
  view.closeBtn_->SetActive(false);
  view.installBtn_->SetActive(false);
  return view;
}

// Defined here because the header only forward-declares AnimatedWebp, and the unique_ptr needs the
// full type to delete it.
PlenkoVideoAds::~PlenkoVideoAds() = default;

void PlenkoVideoAds::Start() {
  world().time().SetTimeScale(0.0);
  const std::filesystem::path path = controller_->GetAdsPath(adsData_);
  if (!path.empty() && platform::TypeOf(path) == platform::EntryType::File) {
    auto bytes = platform::ReadFileBytes(path, platform::FinalLink::Refuse);
    if (bytes && bytes->size() <= kMaxCampaignMediumBytes) {
      auto opened = platform::AnimatedWebp::Open(*bytes);
      if (opened) {
        player_ = std::move(*opened);
        GameObject& video = video_->gameObject();
        video.SetSizeDelta(FitInside(player_->width(), player_->height(), {kCanvasWidth, kCanvasHeight}));
      } else {
        platform::Log::Warning("Cross-promotion: the video " + adsData_.name +
                               " cannot be played: " + opened.message());
      }
    }
  }
  // A video that is missing, too large or not playable leaves the view up, but failed_ rules out
  // the reward.
  if (!player_) {
    failed_ = true;
    video_->SetColor(platform::Color::Clear());
  } else {
    ShowNextFrame();
  }
  // Started even after a failure, since this routine is what brings up the close button.
  StartCoroutine(DelayEnableBtn());
}

void PlenkoVideoAds::ShowNextFrame() {
  auto frame = player_->NextFrame();
  if (!frame) {
    platform::Log::Warning("Cross-promotion: the video " + adsData_.name + " stops: " + frame.message());
    // Dropping the player stops Update, and the last picture stays on show. The failure also
    // cancels a reward the video would otherwise have earned.
    player_.reset();
    failed_ = true;
    return;
  }
  // The first frame coming round again means one whole pass has been played; framesShown_ keeps
  // the very first frame from counting as that. End times start over with each pass, so the
  // previous end returns to 0.
  if (frame->first) {
    if (framesShown_ > 0) playedToEnd_ = true;
    previousEndMs_ = 0;
  }
  // End times are cumulative, so a frame's length is the difference: ends of 100 and 140 ms give
  // 0.04 s. The floor of 0.01 s keeps Update's loop consuming time when two ends are equal.
  frameLength_ = std::max(0.01, (frame->endMs - previousEndMs_) / 1000.0);
  previousEndMs_ = frame->endMs;
  ++framesShown_;
  if (platform::IRenderer* renderer = RendererOf(world())) {
    auto texture = renderer->CreateTexture(*frame->image);
    if (texture) {
      // Each frame is a new texture, and Reset frees the one before it, so they do not pile up
      // during playback.
      frame_.Reset(&world(), *texture);
      video_->SetTexture(frame_.id());
    }
  }
}

void PlenkoVideoAds::Update() {
  if (!player_) return;
  // The scaled delta would be 0 while this view holds the time scale at 0.
  const double step = world().time().unscaledDeltaTime();
  playedSeconds_ += step;
  intoFrame_ += step;
  // A slow frame skips ahead rather than slowing the video; at most a second's frames a pass.
  for (int i = 0; i < 60 && player_ && intoFrame_ >= frameLength_; ++i) {
    // The remainder is carried over instead of cleared: 0.05 s into a frame of 0.04 s leaves 0.01
    // s for the next. ShowNextFrame may drop the player, hence the loop's test of player_.
    intoFrame_ -= frameLength_;
    ShowNextFrame();
  }
}

platform::Routine PlenkoVideoAds::DelayEnableBtn() {
  // Counts in whole steps from 0 to 7, so the text runs 7, 6 ... 1 and the fill drops by a seventh
  // each time.
  eslapseTime_ = 0.0f;
  while (eslapseTime_ < kWaitTime) {
    countDownText_->SetText(std::to_string(static_cast<int>(kWaitTime - eslapseTime_)));
    countDownCircle_->SetFillAmount(1.0 - eslapseTime_ / kWaitTime);
    // A wait on game time would not end while the time scale is 0.
    co_await platform::WaitForSecondsRealtime{1.0};
    eslapseTime_ += 1.0f;
  }
  // The fill's parent is the round badge, so the number disappears along with it.
  countDownCircle_->gameObject().parent()->SetActive(false);
  closeBtn_->SetActive(true);
  installBtn_->SetActive(true);
}

bool PlenkoVideoAds::videoPlayed() const {
  // Either one full pass or 6 seconds of playing is enough. A clip of 3 seconds qualifies once its
  // first frame returns.
  return !failed_ && framesShown_ > 0 && (playedToEnd_ || playedSeconds_ >= kWaitTime - 1.0);
}

void PlenkoVideoAds::OnClickAds() {
  if (PlenkoAdsController* controller = PlenkoAdsController::Instance(world())) controller->OnClickAds(adsData_);
}

void PlenkoVideoAds::OnClickClose() {
  if (closed_) return;
  closed_ = true;
  world().Destroy(gameObject());
  // Paid only when the countdown ran out and the video really played.
  const bool rewarded = eslapseTime_ > kWaitTime - 1.0f && videoPlayed();
  // The callbacks are moved to locals and run last, with time already restored, so they do not
  // depend on this view and may change the time scale themselves. Exactly one branch applies: a
  // rewarded close does not also call onClose_.
  auto reward = std::move(onCloseAndReward_);
  auto close = std::move(onClose_);
  world().time().SetTimeScale(1.0);
  if (rewarded) {
    if (reward) reward();
  } else if (close) {
    close();
  }
}

void PlenkoVideoAds::OnDestroy() {
  // A view destroyed without its close button restores time but runs neither callback.
  if (!closed_) world().time().SetTimeScale(1.0);
}

// --- the icon ----------------------------------------------------------------------------------

GameObject& BuildPlenkoAdsIcon(platform::World& world) {
  // The icon's routine runs on the root, which stays active while the holder is hidden.
  GameObject& root = platform::CreateCanvasRoot(world, "CrossPromotionIcon", 5);
  auto& icon = root.AddComponent<PlenkoAdsIcon>();
  GameObject& holder = theme::Place(root, "PlenkoAdsHolder", {kCanvasWidth / 2.0 - 110.0, 370.0}, {170.0, 170.0});
  theme::AddShadow(holder, {0.0, -8.0}, {170.0, 170.0}, 36.0);
  GameObject& frame = theme::Stretch(holder, "Frame");
  theme::Fill(frame, theme::colors::kFrame, 36.0).SetRaycastTarget(false);
  GameObject& picture = theme::Stretch(holder, kPlenkoAdsIconName, 10.0);
  icon.holder_ = &holder;
  icon.adsImage_ = &picture.AddComponent<platform::RawImage>();
  platform::WeakRef<PlenkoAdsIcon> self(icon);
  picture.AddComponent<platform::Button>().onClick.Add(icon, [self] {
    if (auto* i = self.get()) i->OnClickAds();
  });
  holder.SetActive(false);
  return root;
}

void PlenkoAdsIcon::Start() { StartCoroutine(Appear()); }

platform::Routine PlenkoAdsIcon::Appear() {
  // This wait is on game time, so it stands still while a full-screen view is up.
  co_await platform::WaitForSeconds{1.5};
  PlenkoAdsController* controller = PlenkoAdsController::Instance(world());
  // The routine runs once per Start: any condition not met here or below leaves the icon hidden,
  // with no later attempt.
  if (!controller) co_return;
  std::vector<AdsElement> icons = controller->GetAdsElementWithType(kAdsIcon);
  if (icons.empty()) {
    holder_->SetActive(false);
    co_return;
  }
  adsData_ = icons.size() == 1 ? icons.front() : controller->Pick(icons);
  // The order matters: classify() is tested for null before its level is read.
  const bool allowed = controller->IsDoneTask(kIconTask) && controller->classify() &&
                       controller->classify()->GetPlayerClassifyLevel() <= kIconHighestClass &&
                       controller->HasInternet();
  if (!allowed) {
    holder_->SetActive(false);
    co_return;
  }
  texture_.Reset(&world(), LoadPicture(world(), *controller, adsData_));
  if (!texture_.id()) {
    holder_->SetActive(false);
    co_return;
  }
  adsImage_->SetTexture(texture_.id());
  // Reported only after the picture has decoded, so an icon that never appears is not counted as
  // shown.
  controller->UpdateAdsCampaign(adsData_.id, kAdsActShown, adsData_.type);
  holder_->SetActive(true);
}

void PlenkoAdsIcon::OnClickAds() {
  if (PlenkoAdsController* controller = PlenkoAdsController::Instance(world())) controller->OnClickAds(adsData_);
}

// Tests the whole chain of parents, so a holder that is active under an inactive root does not
// count as shown.
bool PlenkoAdsIcon::shown() const { return holder_ && holder_->activeInHierarchy(); }

}  // namespace lumidell::shell
