/*
 * Builds the tutorial overlays in code: highlights and drills, dialogue stories and core-loop
 * pictures. AddTutorialTemplates turns each step number into an OverlayLook and registers a
 * template under a path; its closure keeps the look and the picture source, and builds the widgets
 * when the Create functions instantiate it. A builder adds children from back to front, so the
 * order of creation decides what is drawn on top and what gets a tap first, and it hands its parts
 * to the controller component on the root. The finders at the end go the other way, from the world
 * to the live overlay.
 */
#include "events/tutorial/tutorial_templates.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "core/app/icon_sprite.h"
#include "core/ports/asset_bundles.h"
#include "core/ui/text_animations.h"
#include "core/ui/theme.h"
#include "events/tutorial/conversation_story_controller.h"
#include "events/tutorial/simple_tutorial.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/engine/game_object.h"
#include "platform/engine/weak_ref.h"
#include "platform/engine/world.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace lumidell::events {

using platform::Color;
using platform::GameObject;
using platform::Image;
using platform::Text;
using platform::TextAnchor;
using platform::Vec2;

namespace colors = theme::colors;

namespace {

// The shared bundle the tutorial pictures are packed into.
constexpr const char* kPictureBundle = "newbundle";
// The plain dim and the four strips around a hole share this colour, so the tone stays the same
// when one replaces the other. Stories and core-loop pictures use the darker one below.
constexpr Color kDim{0.10f, 0.06f, 0.04f, 0.62f};
constexpr Color kStoryDim{0.10f, 0.06f, 0.04f, 0.78f};
constexpr Color kRing = Color::FromRgb(0xFFD45C);
// How far the dim around a hole reaches: past every edge of any screen.
constexpr double kDimReach = 4200.0;
constexpr double kSlotHole = 190.0;
constexpr double kButtonHole = 240.0;
// The share of the frame picture's side that lies beyond the window on each side (the bundle
// packer draws it so).
constexpr double kRingInset = 0.09;
// The rows of a loop picture (860 x 1000, drawn by the bundle packer): where the first row's
// caption band sits from the picture's centre, and the distance between rows.
constexpr double kLoopCaptionTop = 448.0;
constexpr double kLoopRowPitch = 340.0;

// A picture of the shared bundle, else an emoji stand-in (a world without bundles: tests, or a
// start before the bundles are in).
IconSprite Picture(const TutorialPictureSource& source, const platform::World& world, const std::string& name,
                   const std::string& emoji) {
  // A source that is not set, bundles that are null, a bundle that is not loaded and a sprite it
  // does not hold all end in the same fallback, which has a name and an emoji but no sprite. The
  // lookup runs on each build, so an overlay made after the bundles arrive gets the real picture.
  if (const ILoadedBundles* bundles = source ? source(world) : nullptr) {
    if (const IAssetBundle* bundle = bundles->GetLoadedBundle(kPictureBundle)) {
      if (auto sprite = bundle->LoadSprite(name)) return *sprite;
    }
  }
  IconSprite fallback;
  fallback.name = name;
  fallback.emoji = emoji;
  return fallback;
}

// The hand's look follows what its skeleton plays: pressed down on "press", held while it
// moves ("idle"), lifted and fading on "throw".
class TutorialHandLook final : public platform::Component {
 public:
  // Both point at components on this same object, so they live as long as it does.
  // BuildSimpleOverlay sets them after adding the component, and Update does nothing while either
  // is null.
  platform::SkeletonAnimation* skeleton = nullptr;
  Image* picture = nullptr;

 protected:
  void Update() override {
    if (!skeleton || !picture) return;
    const std::string playing = skeleton->currentAnimation(0);
    const double t = skeleton->trackTime(0);
    double scale = 1.0;
    float alpha = 1.0f;
    if (playing == "press") {
      // Shrinks over the first 0.25 s and then holds: 0.91 at 0.125 s, 0.82 from 0.25 s on. The
      // "idle" scale is the same 0.82, so the hand does not jump when the drag begins.
      scale = 1.0 - 0.18 * std::min(1.0, t / 0.25);
    } else if (playing == "idle") {
      scale = 0.82;
    } else if (playing == "throw") {
      // Undoes the press while fading: at 0.2 s u is 0.5, which gives scale 0.91 and alpha 0.625;
      // from 0.4 s on the scale is 1.0 and the alpha 0.25. Any other animation name falls back to
      // full size and full alpha, so the next press starts clean.
      const double u = std::min(1.0, t / 0.4);
      scale = 0.82 + 0.18 * u;
      alpha = static_cast<float>(1.0 - 0.75 * u);
    }
    gameObject().SetLocalScale({scale, scale, 1.0});
    picture->SetAlpha(alpha);
  }
};

// The tap hand that bobs beside a highlight.
class TutorialTapHint final : public platform::Component {
 protected:
  void OnEnable() override {
    if (platform::TweenManager* tweens = platform::TweenManager::Of(world())) {
      // A hand disabled in mid-bob keeps its shrunken scale, so it is reset before the new tween
      // takes the current scale as its starting point. Without a tween manager the hand simply
      // stays still.
      gameObject().SetLocalScale({1.0, 1.0, 1.0});
      tweens->DOScale(gameObject(), 0.86, 0.45)
          .SetEase(platform::Ease::InOutSine)
          .SetLoops(-1, platform::LoopType::Yoyo);
    }
  }
  void OnDisable() override {
    // The tween loops without end, so it has to be stopped here; otherwise the next OnEnable would
    // add a second one on the same scale.
    if (platform::TweenManager* tweens = platform::TweenManager::Of(world())) tweens->Kill(gameObject());
  }
};

// How one overlay template looks.
struct OverlayLook {
  bool drill = false;
  // The side of the square window. Both masks are sized from it, and a value above 400 also
  // selects the large ring picture.
  double hole = kButtonHole;
  bool speechHigh = true;  // where the text goes while there is no target
  std::string guide = "tut_guide";
  std::string guideEmoji = "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x8D\xB3";  // a cook
};

GameObject& FullScreen(GameObject& parent, std::string name) { return theme::Stretch(parent, std::move(name)); }

// Stretches the root over its whole parent with no margin and gives it a canvas of its own, so the
// overlay sorts by the tutorial order and not by its place among the parent's children.
void MakeOverlayRoot(GameObject& root) {
  root.SetAnchorMin({0.0, 0.0});
  root.SetAnchorMax({1.0, 1.0});
  root.SetSizeDelta({0.0, 0.0});
  root.SetAnchoredPosition({0.0, 0.0});
  auto& layer = root.AddComponent<platform::Canvas>();
  layer.SetOverrideSorting(true);
  layer.SetSortingOrder(kTutorialSortingOrder);
}

// The portrait in a round frame, for the speech box.
Image& Portrait(GameObject& parent, const std::string& name, Vec2 offset, double size, const IconSprite& picture) {
  GameObject& frame = theme::Place(parent, name, offset, {size, size});
  // Half the side as the corner radius makes a circle. The inner disc is inset by 8 and its radius
  // is reduced by the same 8, which keeps the rim even: at size 220 the radii are 110 and 102.
  theme::Fill(frame, colors::kFrame, size / 2.0).SetRaycastTarget(false);
  GameObject& inner = theme::Stretch(frame, "Inner", 8.0);
  theme::Fill(inner, colors::kPaperDeep, size / 2.0 - 8.0).SetRaycastTarget(false);
  GameObject& face = theme::Stretch(frame, "Face", 12.0);
  Image& image = face.AddComponent<Image>();
  image.SetPreserveAspect(true);
  image.SetRaycastTarget(false);
  picture.ShowIn(image);
  return image;
}

// The order of the blocks below matters: dims, frame, tap area, drag hand, speech box. The tap
// area has to come after the dims to receive taps over them, and whatever is created after it
// turns its raycasts off so that taps reach it.
void BuildSimpleOverlay(GameObject& root, const OverlayLook& look, const TutorialPictureSource& pictures) {
  MakeOverlayRoot(root);
  platform::World& world = root.world();
  auto& tut = root.AddComponent<SimpleTutorial>();
  tut.drill = look.drill;
  tut.speechHighWithoutTarget = look.speechHigh;

  // The plain dim, shown while there is no highlight; it takes every tap it is not meant for.
  GameObject& dim = FullScreen(root, "TutDim");
  theme::Fill(dim, kDim);
  tut.dim = &dim;

  // Mask 1: the hole, a square window in a dim that reaches past the screen on every side.
  GameObject& mask1 = theme::Place(root, "TutMask1", {0.0, 0.0}, {look.hole, look.hole});
  theme::Place(mask1, "Hole", {0.0, 0.0}, {look.hole, look.hole});
  // The left and right strips are only as tall as the hole, and the top and bottom ones span the
  // full width, so the translucent strips meet without overlapping and no corner turns darker.
  // With a hole of 240, h is 120: DimLeft is centred at -2220 and runs from -4320 to -120, while
  // DimTop is 8640 wide and starts at y 120.
  const double h = look.hole / 2.0;
  const double r = kDimReach;
  struct Side {
    const char* name;
    Vec2 offset, size;
  };
  const Side sides[] = {{"DimLeft", {-h - r / 2.0, 0.0}, {r, look.hole}},
                        {"DimRight", {h + r / 2.0, 0.0}, {r, look.hole}},
                        {"DimTop", {0.0, h + r / 2.0}, {look.hole + 2.0 * r, r}},
                        {"DimBottom", {0.0, -h - r / 2.0}, {look.hole + 2.0 * r, r}}};
  for (const Side& side : sides) {
    GameObject& part = theme::Place(mask1, side.name, side.offset, side.size);
    theme::Fill(part, kDim);
  }
  tut.mask1 = &mask1;

  // Mask 2: the frame over the window (its corners rounded off with the same dim, a glowing band
  // along its edge), with a hand tapping beside it.
  const double frame = look.hole / (1.0 - 2.0 * kRingInset);
  // The picture's window is 1 - 2 * 0.09 = 0.82 of its side, so the frame is enlarged until that
  // window equals the hole: 190 / 0.82 is about 231.7, with about 20.9 left over on each side.
  GameObject& mask2 = theme::Place(root, "TutMask2", {0.0, 0.0}, {frame, frame});
  GameObject& ring = theme::Stretch(mask2, "Ring");
  Image& ringImage = ring.AddComponent<Image>();
  ringImage.SetRaycastTarget(false);
  const IconSprite ringPicture = Picture(pictures, world, look.hole > 400.0 ? "tut_ring_large" : "tut_ring", "");
  if (ringPicture.sprite) {
    ringPicture.ShowIn(ringImage);
  } else {
    // No picture: a plain gold frame around the window.
    ringImage.SetEnabled(false);
    // Each band is centred on an edge of the window and is longer than it by its own width, which
    // fills the corners. For a hole of 240 the bands are 252 long and reach from -126 to 126.
    const double w = 12.0;
    theme::Fill(theme::Place(mask2, "EdgeLeft", {-h, 0.0}, {w, look.hole + w}), kRing).SetRaycastTarget(false);
    theme::Fill(theme::Place(mask2, "EdgeRight", {h, 0.0}, {w, look.hole + w}), kRing).SetRaycastTarget(false);
    theme::Fill(theme::Place(mask2, "EdgeTop", {0.0, h}, {look.hole + w, w}), kRing).SetRaycastTarget(false);
    theme::Fill(theme::Place(mask2, "EdgeBottom", {0.0, -h}, {look.hole + w, w}), kRing).SetRaycastTarget(false);
  }
  // A drill shows its drag hand instead. The tap hand is a child of mask 2, so it appears and bobs
  // together with the frame; with a hole of 240 it is placed at (90, -114), near the lower right
  // corner of the window.
  if (!look.drill) {
    GameObject& tapHand = theme::Place(mask2, "TapHand", {h * 0.75, -h * 0.95}, {130.0, 130.0});
    tapHand.SetPivot({0.3, 0.9});
    Image& tapImage = tapHand.AddComponent<Image>();
    Picture(pictures, world, "tut_hand", "\xF0\x9F\x91\x86").ShowIn(tapImage);
    tapImage.SetPreserveAspect(true);
    tapImage.SetRaycastTarget(false);
    tapHand.AddComponent<TutorialTapHint>();
  }
  tut.mask2 = &mask2;

  // The tap area (the overlay places it: the screen, the hole or the text box).
  GameObject& tapArea = FullScreen(root, SimpleTutorial::kTapAreaName);
  Image& hit = tapArea.AddComponent<Image>();
  // The image is there to be hit, not seen: the button needs a raycast target, and a clear colour
  // keeps it invisible.
  hit.SetColor(Color::Clear());
  auto& button = tapArea.AddComponent<platform::Button>();
  button.SetTransition(platform::SelectableTransition::None);
  // The click handler keeps a weak reference and checks it on every tap, so a tap that arrives
  // after the tutorial has gone does nothing.
  platform::WeakRef<SimpleTutorial> self(tut);
  button.onClick.Add(tut, [self] {
    if (SimpleTutorial* live = self.get()) live->OnClick();
  });
  tut.tapArea = &tapArea;

  // The drag hand: its fingertip is the point it stands on.
  GameObject& hand = theme::Place(root, SimpleTutorial::kHandName, {0.0, 0.0}, {150.0, 150.0});
  // On a side of 150 this pivot lies 63 from the left edge and 138 from the bottom. Another hand
  // picture needs its own pivot, or the finger would point beside the target.
  hand.SetPivot({0.42, 0.92});
  // Drawn above the board slots a drill lends the overlay, which come after it.
  auto& handLayer = hand.AddComponent<platform::Canvas>();
  handLayer.SetOverrideSorting(true);
  handLayer.SetSortingOrder(kTutorialSortingOrder + 1);
  Image& handImage = hand.AddComponent<Image>();
  Picture(pictures, world, "tut_hand", "\xF0\x9F\x91\x86").ShowIn(handImage);
  handImage.SetPreserveAspect(true);
  handImage.SetRaycastTarget(false);
  // TutorialHandLook matches these names exactly, so renaming a clip there or here leaves the hand
  // at full size. The lengths fit its ramps: "press" lasts 0.3 s for a shrink of 0.25 s, and
  // "throw" lasts 0.4 s, as long as its fade.
  auto& skeleton = hand.AddComponent<platform::SkeletonAnimation>(
      std::vector<platform::SkeletonAnimationData>{{"press", 0.3, {}}, {"idle", 1.0, {}}, {"throw", 0.4, {}}});
  auto& handLook = hand.AddComponent<TutorialHandLook>();
  handLook.skeleton = &skeleton;
  handLook.picture = &handImage;
  tut.ui_hand = &skeleton;
  // Drills show their hand from the start; the others have none.
  hand.SetActive(look.drill);
  if (look.drill) hand.SetPosition({-400.0, -400.0, 0.0});

  // The speech box: the guide's portrait and the step's text on a card.
  GameObject& speech = theme::Place(root, SimpleTutorial::kSpeechBoxName, {0.0, 0.0}, {980.0, 300.0});
  // Anchored to the middle of the lower edge, so its y counts up from the bottom of the screen
  // whatever the screen's height. The box starts hidden, with no text in it.
  speech.SetAnchorMin({0.5, 0.0});
  speech.SetAnchorMax({0.5, 0.0});
  speech.SetAnchoredPosition({0.0, tut.speechHighY});
  theme::AddShadow(speech, {0.0, 0.0}, {980.0, 300.0}, theme::radii::kMedium);
  GameObject& rim = theme::Stretch(speech, "Rim");
  theme::Fill(rim, colors::kFrame, theme::radii::kMedium).SetRaycastTarget(false);
  GameObject& paper = theme::Stretch(speech, "Paper", theme::metrics::kFrameRim);
  theme::Fill(paper, colors::kPaper, theme::radii::kMedium - theme::metrics::kFrameRim).SetRaycastTarget(false);
  Portrait(speech, "Guide", {-350.0, 0.0}, 220.0, Picture(pictures, world, look.guide, look.guideEmoji));
  GameObject& words = theme::Place(speech, "Text", {120.0, 0.0}, {660.0, 250.0});
  Text& text = theme::AddText(words, "", theme::TextStyle::Body, TextAnchor::MiddleLeft);
  text.SetColor(colors::kInk);
  text.SetRaycastTarget(false);
  tut.textMesh = &text;
  tut.speechBox = &speech;
  speech.SetActive(false);
}

// A story: a darker dim, the speaker standing beside a dialogue card at the bottom, a skip
// button at the top.
void BuildStory(GameObject& root, const std::vector<std::pair<std::string, std::string>>& portraits,
                const TutorialPictureSource& pictures) {
  MakeOverlayRoot(root);
  platform::World& world = root.world();
  auto& story = root.AddComponent<ConversationStoryController>();

  GameObject& dim = FullScreen(root, "TutDim");
  theme::Fill(dim, kStoryDim);

  // Created before the card and the skip button. The card's pictures and texts ignore raycasts, so
  // a tap on the dialogue falls through to this area, while the skip button lies above it and
  // keeps its own taps.
  GameObject& tapArea = FullScreen(root, ConversationStoryController::kTapAreaName);
  Image& hit = tapArea.AddComponent<Image>();
  hit.SetColor(Color::Clear());
  auto& tap = tapArea.AddComponent<platform::Button>();
  tap.SetTransition(platform::SelectableTransition::None);
  platform::WeakRef<ConversationStoryController> self(story);
  tap.onClick.Add(story, [self] {
    if (ConversationStoryController* live = self.get()) live->OnSkipText();
  });

  // The speaker, standing on the card's upper edge.
  GameObject& speaker = theme::Place(root, "Speaker", {0.0, 0.0}, {520.0, 520.0});
  speaker.SetAnchorMin({0.5, 0.0});
  speaker.SetAnchorMax({0.5, 0.0});
  speaker.SetPivot({0.5, 0.0});
  // The pivot is at the feet. The card is 420 tall and centred at 420, so its upper edge is at 630
  // and the speaker stands 10 above it; moving or resizing the card means changing this height
  // too.
  speaker.SetAnchoredPosition({-230.0, 640.0});
  Image& portrait = speaker.AddComponent<Image>();
  portrait.SetPreserveAspect(true);
  portrait.SetRaycastTarget(false);
  story.imgChar = &portrait;
  // The order is kept, so a position in the caller's list is the same index in imgChars.
  for (const auto& [name, emoji] : portraits) story.imgChars.push_back(Picture(pictures, world, name, emoji));

  GameObject& card = theme::Place(root, "Dialogue", {0.0, 0.0}, {1000.0, 420.0});
  card.SetAnchorMin({0.5, 0.0});
  card.SetAnchorMax({0.5, 0.0});
  card.SetAnchoredPosition({0.0, 420.0});
  theme::AddShadow(card, {0.0, 0.0}, {1000.0, 420.0}, theme::radii::kLarge);
  GameObject& rim = theme::Stretch(card, "Rim");
  theme::Fill(rim, colors::kFrame, theme::radii::kLarge).SetRaycastTarget(false);
  GameObject& paper = theme::Stretch(card, "Paper", theme::metrics::kFrameRim);
  theme::Fill(paper, colors::kPaper, theme::radii::kLarge - theme::metrics::kFrameRim).SetRaycastTarget(false);
  GameObject& words = theme::Place(card, "Line", {0.0, 10.0}, {880.0, 320.0});
  Text& line = theme::AddText(words, "", theme::TextStyle::Heading, TextAnchor::MiddleLeft);
  line.SetColor(colors::kInk);
  line.SetRaycastTarget(false);
  // Sits on the same object as the text that it reveals.
  words.AddComponent<VertexRevealAnimation>();
  story.txtDisplayText = &line;
  GameObject& more = theme::Place(card, "More", {420.0, -165.0}, {60.0, 40.0});
  Text& arrow = theme::AddText(more, "\xE2\x96\xBC", theme::TextStyle::Caption);
  arrow.SetColor(colors::kFrame);
  arrow.SetRaycastTarget(false);

  platform::Button& skip = theme::MakeButton(root, ConversationStoryController::kSkipName, {0.0, 0.0}, {230.0, 100.0},
                                             "Skip", theme::ButtonStyle::Secondary);
  GameObject& skipObject = skip.gameObject();
  // Held to the upper right corner. With a size of 230 x 100 the offset leaves a margin of 45 at
  // the right and 100 at the top.
  skipObject.SetAnchorMin({1.0, 1.0});
  skipObject.SetAnchorMax({1.0, 1.0});
  skipObject.SetAnchoredPosition({-160.0, -150.0});
  skip.onClick.Add(story, [self] {
    if (ConversationStoryController* live = self.get()) live->OnBtnSkipClick();
  });
}

// A core-loop picture: the loop drawn on a card, and the one button that closes it.
struct LoopLook {
  std::string picture;
  std::string emoji;
  std::string title;
  std::vector<std::string> captions;  // one per row of the picture, top first
};

void BuildCoreLoop(GameObject& root, const LoopLook& look, const TutorialPictureSource& pictures) {
  MakeOverlayRoot(root);
  platform::World& world = root.world();
  GameObject& dim = FullScreen(root, "TutDim");
  theme::Fill(dim, kStoryDim);
  GameObject& card = theme::Place(root, "Card", {0.0, 80.0}, {960.0, 1240.0});
  theme::AddShadow(card, {0.0, 0.0}, {960.0, 1240.0}, theme::radii::kLarge);
  GameObject& rim = theme::Stretch(card, "Rim");
  theme::Fill(rim, colors::kFrame, theme::radii::kLarge).SetRaycastTarget(false);
  GameObject& paper = theme::Stretch(card, "Paper", theme::metrics::kFrameRim);
  theme::Fill(paper, colors::kPaper, theme::radii::kLarge - theme::metrics::kFrameRim).SetRaycastTarget(false);
  // The card is 1240 tall, so its upper edge is 620 above its centre; a ribbon centred at 600
  // straddles that edge.
  GameObject& ribbon = theme::Place(card, "Ribbon", {0.0, 600.0}, {620.0, theme::metrics::kRibbonHeight});
  theme::Fill(ribbon, colors::kRibbon, theme::metrics::kRibbonHeight / 2.0).SetRaycastTarget(false);
  theme::AddText(theme::Stretch(ribbon, "Title", 20.0), look.title, theme::TextStyle::Title).SetRaycastTarget(false);
  GameObject& art = theme::Place(card, "Picture", {0.0, 0.0}, {860.0, 1000.0});
  Image& image = art.AddComponent<Image>();
  image.SetPreserveAspect(true);
  image.SetRaycastTarget(false);
  Picture(pictures, world, look.picture, look.emoji).ShowIn(image);
  // The captions sit in the bands the picture leaves at the top of its rows.
  for (std::size_t i = 0; i < look.captions.size(); ++i) {
    // The captions are children of the picture and step down by one row each: y is 448, 108 and
    // -232 for three of them. A fourth would land at -572, below the picture's lower edge at -500,
    // so the number of captions has to match the rows drawn.
    GameObject& caption = theme::Place(art, "Caption" + std::to_string(i + 1),
                                       {0.0, kLoopCaptionTop - kLoopRowPitch * static_cast<double>(i)}, {760.0, 54.0});
    Text& text = theme::AddText(caption, look.captions[i], theme::TextStyle::Heading);
    text.SetColor(colors::kInk);
    text.SetRaycastTarget(false);
  }
  // This overlay has no controller component, and no click action is added here, so the code that
  // shows it supplies one; FirstButtonOf reaches the button for that. The shared tap-area name
  // lets FindTutorialTapArea find it through its last search. At y -680 it is centred 140 below
  // the card's lower edge.
  theme::MakeButton(root, kTutorialTapArea, {0.0, -680.0}, {420.0, theme::metrics::kButtonHeight}, "Got it!");
}

std::string Path(const std::string& prefix, int n) { return prefix + std::to_string(n); }

// The closure outlives this call, so it owns copies of the look and of the picture source. `path`
// becomes the template's own name, apart from the key it is registered under.
TemplateRef SimpleTemplate(const std::string& path, OverlayLook look, const TutorialPictureSource& pictures) {
  return MakeTemplate(
      path, [look = std::move(look), pictures](GameObject& root) { BuildSimpleOverlay(root, look, pictures); });
}

LoopLook MainLoop() {
  return {"tut_coreloop",
          "\xF0\x9F\x94\x84",
          "How to play",
          {"Merge two alike", "Deliver them to tasks", "Decorate your home"}};
}
LoopLook EventLoop() {
  return {"tut_coreloop_event",
          "\xF0\x9F\x94\x84",
          "The event",
          {"Merge two alike", "Fill the event's orders", "Win its prizes"}};
}
LoopLook SeasonLoop() {
  return {"tut_coreloop_season",
          "\xF0\x9F\x8E\x83",
          "The season",
          {"Merge two alike", "Fill orders for candy", "Claim the pass's rewards"}};
}

OverlayLook Drill() {
  OverlayLook look;
  look.drill = true;
  look.hole = kSlotHole;
  return look;
}

// `speechHigh` matters just while the overlay has no target to point at.
OverlayLook Highlight(double hole, bool speechHigh = true) {
  OverlayLook look;
  look.hole = hole;
  look.speechHigh = speechHigh;
  return look;
}

OverlayLook EventGuide(OverlayLook look) {
  look.guide = "tut_event_guide";
  look.guideEmoji = "\xF0\x9F\xA7\x91\xE2\x80\x8D\xF0\x9F\x8C\xBE";  // a gardener
  return look;
}

OverlayLook SeasonGuide(OverlayLook look) {
  look.guide = "tut_season_guide";
  look.guideEmoji = "\xF0\x9F\xA7\x99";  // a witch
  return look;
}

bool Contains(const std::vector<int>& list, int n) { return std::find(list.begin(), list.end(), n) != list.end(); }

}  // namespace

// The numbers are names, not a range: 7, 11 and 12 are missing, for instance, so callers should
// walk the list rather than count. It is built on the first call, and the reference stays valid
// until the program ends.
const std::vector<int>& MainTutorialNumbers() {
  static const std::vector<int> numbers{1, 2, 3, 4, 5, 6, 8, 9, 10, 13, 14, 62, 63, 112, 712, 713, 714, 715};
  return numbers;
}

const std::vector<int>& Event1TutorialNumbers() {
  static const std::vector<int> numbers{1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
  return numbers;
}

const std::vector<int>& SeasonTutorialNumbers() {
  static const std::vector<int> numbers{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 18};
  return numbers;
}

// Each closure takes its own copy of `pictures`, so the templates go on working after this
// function's parameter is gone. A number gets a template only if it is in the lists above; adding
// it just to one of the drill, slot or low lists below has no effect.
void AddTutorialTemplates(TemplateLibrary& library, TutorialPictureSource pictures) {
  library.Add("Tutorials/ConversationStory", MakeTemplate("ConversationStory", [pictures](GameObject& root) {
                BuildStory(root,
                           {{"tut_story_1", "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x8D\xB3"},
                            {"tut_story_2", "\xF0\x9F\x91\xB4"},
                            {"tut_story_3", "\xF0\x9F\x91\xA7"}},
                           pictures);
              }));
  library.Add("Tutorials/Event/ConversationStoryEvent",
              MakeTemplate("ConversationStoryEvent", [pictures](GameObject& root) {
                BuildStory(root,
                           {{"tut_event_story_1", "\xF0\x9F\xA7\x91\xE2\x80\x8D\xF0\x9F\x8C\xBE"},
                            {"tut_event_story_2", "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x8D\xB3"}},
                           pictures);
              }));
  library.Add("Tutorials/TutCoreLoop",
              MakeTemplate("TutCoreLoop", [pictures](GameObject& root) { BuildCoreLoop(root, MainLoop(), pictures); }));
  library.Add("Tutorials/Event/TutCoreLoopEvent", MakeTemplate("TutCoreLoopEvent", [pictures](GameObject& root) {
                BuildCoreLoop(root, EventLoop(), pictures);
              }));
  library.Add("Tutorials/SimpleTutorialCanvas",
              SimpleTemplate("SimpleTutorialCanvas", Highlight(280.0, false), pictures));

  // The main game: drills between slots, highlights on slots and buttons, texts over panels.
  const std::vector<int> mainDrills{1, 2, 3, 62, 63};
  const std::vector<int> mainSlots{4, 5, 13};
  // Texts that explain an open panel stand low, clear of the panel's rows.
  const std::vector<int> mainLow{6, 9, 712, 713, 714, 715};
  for (int n : MainTutorialNumbers()) {
    // The first match wins. 62 is a drill: hole 190 and a drag hand. 13 is a slot: hole 190 and a
    // tap hand. 712 gets hole 240 with low text, and 112 gets hole 240 with high text.
    OverlayLook look = Contains(mainDrills, n)  ? Drill()
                       : Contains(mainSlots, n) ? Highlight(kSlotHole)
                                                : Highlight(kButtonHole, !Contains(mainLow, n));
    library.Add(Path("Tutorials/MergeTutorial", n), SimpleTemplate(Path("MergeTutorial", n), look, pictures));
  }

  const std::vector<int> eventDrills{1, 2, 3, 6, 7, 8, 9};
  const std::vector<int> eventSlots{5, 10, 11};
  const std::vector<int> eventLow{13, 15, 16, 17, 18};
  for (int n : Event1TutorialNumbers()) {
    // The same choice as for the main game, for example 6 a drill, 5 a slot, 15 a button hole with
    // low text and 12 one with high text. EventGuide then changes the portrait and leaves the rest
    // of the look alone.
    OverlayLook look = Contains(eventDrills, n)  ? Drill()
                       : Contains(eventSlots, n) ? Highlight(kSlotHole)
                                                 : Highlight(kButtonHole, !Contains(eventLow, n));
    library.Add(Path("Tutorials/Event/MergeTutorialEvent", n),
                SimpleTemplate(Path("MergeTutorialEvent", n), EventGuide(look), pictures));
  }

  const std::vector<int> seasonDrills{2, 3, 4, 5, 11, 12, 13};
  const std::vector<int> seasonSlots{6, 7};
  const std::vector<int> seasonLow{9, 17, 18};
  // Step 1 is tested before the lists. Its hole of 760 is above 400, so it takes the large ring
  // picture, in a frame of about 926.8. The library key and the template's name differ here:
  // ".../Halloween/Tutorial2" makes an overlay named "SSEventTutorial2".
  for (int n : SeasonTutorialNumbers()) {
    // The welcome step opens the whole board.
    OverlayLook look = n == 1                      ? Highlight(760.0)
                       : Contains(seasonDrills, n) ? Drill()
                       : Contains(seasonSlots, n)  ? Highlight(kSlotHole)
                                                   : Highlight(kButtonHole, !Contains(seasonLow, n));
    library.Add(Path("Tutorials/SSEvent/Halloween/Tutorial", n),
                SimpleTemplate(Path("SSEventTutorial", n), SeasonGuide(look), pictures));
  }
}

// Not put in the library by AddTutorialTemplates: the caller gets the template itself and has to
// keep it.
TemplateRef SeasonCoreLoopTemplate(TutorialPictureSource pictures) {
  return MakeTemplate("TutCoreLoopSeason", [pictures = std::move(pictures)](GameObject& root) {
    BuildCoreLoop(root, SeasonLoop(), pictures);
  });
}

// The overlay takes its template's name. A null prefab, such as a failed lookup, gives null and
// creates nothing.
GameObject* CreateTutorialOverlay(platform::World& world, const TemplateRef& prefab, GameObject* parent) {
  if (!prefab) return nullptr;
  return &prefab->Instantiate(world, parent, prefab->name());
}

// Null has two meanings: there was no prefab, or the overlay was created but has no
// SimpleTutorial, as with a core-loop picture. In the second case the overlay is in the world all
// the same.
SimpleTutorial* CreateSimpleTutorial(platform::World& world, const TemplateRef& prefab, GameObject* parent) {
  GameObject* overlay = CreateTutorialOverlay(world, prefab, parent);
  return overlay ? overlay->GetComponent<SimpleTutorial>() : nullptr;
}

ConversationStoryController* CreateConversationStory(platform::World& world, const TemplateRef& prefab,
                                                     GameObject* parent) {
  GameObject* overlay = CreateTutorialOverlay(world, prefab, parent);
  return overlay ? overlay->GetComponent<ConversationStoryController>() : nullptr;
}

// Goes through the direct children in sibling order and searches each one's subtree, inactive
// objects included; a button on the overlay root itself is not considered. In a story this gives
// the tap area, because it is built before the skip button, and in a core-loop picture the closing
// button.
platform::Button* FirstButtonOf(GameObject& overlay) {
  for (int i = 0; i < overlay.childCount(); ++i) {
    if (auto* button = overlay.GetChild(i)->GetComponentInChildren<platform::Button>(true)) return button;
  }
  return nullptr;
}

GameObject* FindTutorialTapArea(const platform::World& world) {
  // The newest overlay is drawn last: take the last one that is live.
  GameObject* found = nullptr;
  for (SimpleTutorial* tut : world.FindObjectsOfType<SimpleTutorial>()) {
    if (!tut->isBeingDestroyed() && tut->tapArea && tut->tapArea->activeInHierarchy()) found = tut->tapArea;
  }
  // Runs after the simple tutorials, so a story that is still going takes precedence over them.
  // One that has ended is passed over even while its object still exists.
  for (ConversationStoryController* story : world.FindObjectsOfType<ConversationStoryController>()) {
    if (story->isBeingDestroyed() || story->ended()) continue;
    if (GameObject* area = story->gameObject().Find(kTutorialTapArea)) found = area;
  }
  if (found) return found;
  // Reached when neither kind of controller offers an area, as with a core-loop picture, whose
  // button carries this name.
  GameObject* any = world.FindActiveObject(kTutorialTapArea);
  return any;
}

SimpleTutorial* FindShownSimpleTutorial(const platform::World& world) {
  SimpleTutorial* found = nullptr;
  for (SimpleTutorial* tut : world.FindObjectsOfType<SimpleTutorial>()) {
    // Destruction may still be pending when the next overlay is already up, so a closing one is
    // skipped. Of several live ones the last in the search order is returned, and null when there
    // is none.
    if (!tut->isBeingDestroyed()) found = tut;
  }
  return found;
}

}  // namespace lumidell::events
