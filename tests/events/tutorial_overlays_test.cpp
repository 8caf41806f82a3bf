// The tutorial overlays and the text effects they use: the character reveal and its completion,
// the loading dots, the general overlay's masks, hand and tap area, the story's tap rule, and the
// packaged templates by path.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ui/text_animations.h"
#include "events/tutorial/conversation_story_controller.h"
#include "events/tutorial/simple_tutorial.h"
#include "events/tutorial/tutorial_templates.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "tests/platform/ui/ui_test_support.h"

namespace lumidell::events {
namespace {

using platform::GameObject;
using platform::Text;
using platform::Vec2;
using platform::Vec3;

// Gives each test a library filled with the tutorial templates, a tween manager and a count of
// completed reveals. The world comes from the base class and outlives these members.
class TutorialTest : public platform::uitest::UiTest {
 protected:
  TutorialTest() {
    AddTutorialTemplates(library, nullptr);
    world.services().Set<ITemplateSource>(&library);
  }
  // The world holds a pointer to the library, which is destroyed right after this body, so the
  // service has to be taken out here.
  ~TutorialTest() override { world.services().Remove<ITemplateSource>(); }

  // Runs frames until `seconds` more of the clock have passed.
  void Seconds(double seconds) { loop.RunFor(seconds); }

  // A text of its own with the reveal on it, laid out in a box wide enough for one line.
  VertexRevealAnimation& RevealText(const std::string& line) {
    GameObject& go = MakeCanvas().CreateChild("Line");
    go.SetSizeDelta({1000, 200});
    go.AddComponent<Text>().SetText(line);
    auto& reveal = go.AddComponent<VertexRevealAnimation>();
    // Reveals made in one test add to the same counter, so a test that makes several and checks
    // the count has to reset it between them.
    reveal.OnCompleteAnimationFadeIn.Add([this] { ++completions; });
    return reveal;
  }
  // A character has four vertices in a row, so taking each fourth one gives one alpha per
  // character: entry 1 is vertex 4. The other three corners are not looked at.
  static std::vector<int> Alphas(const VertexRevealAnimation& reveal) {
    std::vector<int> alphas;
    for (std::size_t v = 0; v < reveal.vertexColors().size(); v += 4) alphas.push_back(reveal.vertexColors()[v][3]);
    return alphas;
  }
  // Looks at each vertex, and is true as well for a text that has none.
  static bool AllOpaque(const VertexRevealAnimation& reveal) {
    for (const auto& v : reveal.vertexColors()) {
      if (v[3] != 255) return false;
    }
    return true;
  }

  SimpleTutorial& Overlay(const std::string& path) {
    GameObject& canvas = MakeCanvas("Overlays");
    SimpleTutorial* tut = CreateSimpleTutorial(world, library.Load(path), &canvas);
    EXPECT_NE(tut, nullptr) << path;
    return *tut;
  }

  ConversationStoryController& Story(const std::string& path = "Tutorials/ConversationStory") {
    GameObject& canvas = MakeCanvas("Overlays");
    ConversationStoryController* story = CreateConversationStory(world, library.Load(path), &canvas);
    EXPECT_NE(story, nullptr) << path;
    return *story;
  }

  void TapAt(Vec3 point) { Tap(Screen({point.x, point.y})); }

  platform::TweenManager tweens{world};
  TemplateLibrary library;
  int completions = 0;
};

// --- the character reveal -------------------------------------------------------------------

TEST_F(TutorialTest, RevealOfTwentyCharactersCompletesAfterItsLastCharacterTurnsOpaque) {
  VertexRevealAnimation& reveal = RevealText("abcdefghijklmnopqrst");
  reveal.StartAnimateVertexFadeInColors();
  // The first step runs at once: the first character has joined with one alpha step.
  EXPECT_EQ(Alphas(reveal)[0], 25);
  EXPECT_EQ(Alphas(reveal)[1], 0);
  EXPECT_TRUE(reveal.IsRevealing());
  // (20 + 9) steps of 0.24 s: 6.96 s, each step ending on a frame (1/60 s here).
  Seconds(6.9);
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(AllOpaque(reveal));
  // Each of the 29 steps may end late because it waits for a frame, so two frames a step are
  // allowed: about 0.97 s on top of 6.9 s, against the exact 6.96 s.
  Seconds(29.0 * 2.0 / 60.0);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(AllOpaque(reveal));
  EXPECT_FALSE(reveal.IsRevealing());
  Seconds(2.0);
  EXPECT_EQ(completions, 1) << "the routine ends with its completion";
}

// The expected step is 255 divided by the spread in whole numbers, but at least 1: 255 / 10 gives
// 25, and 255 / 300 would give 0, with which the text would never appear. A spread of 0 gives the
// same step as 1.
TEST_F(TutorialTest, RevealStepFollowsTheSpread) {
  struct Case {
    int spread;
    int firstStep;
  };
  for (const Case& c : {Case{10, 25}, Case{1, 255}, Case{300, 1}, Case{0, 255}}) {
    VertexRevealAnimation& reveal = RevealText("ab");
    reveal.RolloverCharacterSpread = c.spread;
    reveal.StartAnimateVertexFadeInColors();
    EXPECT_EQ(Alphas(reveal)[0], c.firstStep) << "spread " << c.spread;
    // Stopping ends this reveal before the next case makes its own. It also counts as a
    // completion, which this test does not check.
    reveal.StopAnimateVertexFadeInColors();
  }
}

TEST_F(TutorialTest, RevealEndsOnTextsThatEndBlankOrShowNothing) {
  // Blanks leave no ink and never reach full alpha, yet the reveal must still end.
  for (const std::string line : {"Hi there   ", "   ", "", "ok\n\n"}) {
    completions = 0;
    VertexRevealAnimation& reveal = RevealText(line);
    reveal.StartAnimateVertexFadeInColors();
    // Longer than the longest line needs: 11 characters take (11 + 9) steps of 0.24 s, or 4.8 s.
    Seconds(10.0);
    EXPECT_EQ(completions, 1) << "'" << line << "'";
    EXPECT_FALSE(reveal.IsRevealing()) << "'" << line << "'";
  }
}

// The line has 21 characters and would take (21 + 9) steps of 0.24 s, or 7.2 s. Stopping after 1 s
// has to complete it at once, and the 8 s that follow cover the rest of that time, so a routine
// still running would show up as a second completion.
TEST_F(TutorialTest, StoppingARevealShowsEverythingAtOnceAndCompletesOnce) {
  VertexRevealAnimation& reveal = RevealText("A longer line of text");
  reveal.StartAnimateVertexFadeInColors();
  Seconds(1.0);
  ASSERT_FALSE(AllOpaque(reveal));
  reveal.StopAnimateVertexFadeInColors();
  EXPECT_TRUE(AllOpaque(reveal));
  EXPECT_EQ(completions, 1);
  Seconds(8.0);
  EXPECT_EQ(completions, 1);
  // What the text draws: every character at full alpha.
  const auto& colours = reveal.gameObject().GetComponent<Text>()->characterColors();
  // The 21 includes the four spaces, so blanks have a colour too, and stopping makes them opaque
  // like the letters.
  ASSERT_EQ(colours.size(), 21u);
  for (const auto& c : colours) EXPECT_EQ(c.a, 1.0f);
}

TEST_F(TutorialTest, AFadeSpeedOfTwentyFiveStepsEveryFrame) {
  VertexRevealAnimation& reveal = RevealText("abc");
  reveal.FadeSpeed = 25.0f;
  reveal.StartAnimateVertexFadeInColors();
  Frames(2);
  // One step of 25 ran at the start and one in each of the two frames, so the first character
  // stands at 75. Three characters need 3 + 9 = 12 steps, which the 20 frames below cover.
  EXPECT_EQ(Alphas(reveal)[0], 75);
  Frames(20);
  EXPECT_EQ(completions, 1);
}

// --- the loading dots -----------------------------------------------------------------------

TEST_F(TutorialTest, LoadingDotsGrowAndShrinkAndStartAgainFromBlank) {
  GameObject& go = MakeCanvas().CreateChild("Caption");
  Text& text = go.AddComponent<Text>();
  // The object is switched off while the component is added, so that its Time is set before it
  // starts; otherwise it could begin with the default pace.
  go.SetActive(false);
  auto& dots = go.AddComponent<TextAnimation>();
  dots.Time = 0.5f;
  go.SetActive(true);
  // Half a step of offset puts each reading in the middle of a caption, at 0.25 s, 0.75 s and so
  // on, where rounding to frames cannot change what is seen.
  Seconds(0.25);
  std::vector<std::string> seen;
  for (int i = 0; i < 9; ++i) {
    seen.push_back(text.text());
    Seconds(0.5);
  }
  // The spaces keep the caption at ten characters whatever the number of dots. Blank appears twice
  // in a row because one round ends with it and the next begins with it.
  EXPECT_EQ(seen, (std::vector<std::string>{"Loading   ", "Loading.  ", "Loading.. ", "Loading...", "Loading.. ",
                                            "Loading.  ", "Loading   ", "Loading   ", "Loading.  "}));
  dots.SetText("Saving");
  EXPECT_EQ(text.text(), "Saving   ");
  dots.OnHide();
  // Four steps' worth of time, in which a loop still running would write its caption again.
  Seconds(2.0);
  EXPECT_EQ(text.text(), "");
}

// --- the general overlay ------------------------------------------------------------------

TEST_F(TutorialTest, MasksShowOnlyAfterTheDelayAndThenOnlyTheHoleTakesTheTap) {
  SimpleTutorial& tut = Overlay("Tutorials/MergeTutorial10");
  int taps = 0;
  const Vec3 target{800.0, 300.0, 0.0};
  tut.SetUpData("Tap the queue", target, [&] { ++taps; });
  ASSERT_NE(tut.textMesh, nullptr);
  EXPECT_EQ(tut.textMesh->text(), "Tap the queue");
  EXPECT_FALSE(tut.masksShown());
  Seconds(0.15);
  EXPECT_FALSE(tut.masksShown()) << "not before 0.2 s";
  EXPECT_FALSE(tut.maskPosition().has_value());
  // 0.15 s and 0.1 s make 0.25 s, just past the delay of 0.2 s.
  Seconds(0.1);
  ASSERT_TRUE(tut.masksShown());
  EXPECT_EQ(tut.mask1->position(), target);
  EXPECT_EQ(tut.mask2->position(), target);
  ASSERT_TRUE(tut.tapPoint().has_value());
  EXPECT_NEAR(tut.tapPoint()->x, target.x, 0.5);
  EXPECT_NEAR(tut.tapPoint()->y, target.y, 0.5);
  // The whole window takes the tap (nothing under it is reached past the step); beside it, the dim.
  EXPECT_EQ(HitAt({target.x + 112.0, target.y - 112.0}), kTutorialTapArea);
  // 112 to the side still hits the tap area and 135 hits the dim, so the window's right edge lies
  // between the two.
  EXPECT_EQ(HitAt({target.x + 135.0, target.y}), "DimRight");
  // The text stands clear of a target low on the screen.
  EXPECT_GT(tut.speechBox->position().y, 1200.0);

  TapAt({200.0, 1000.0});
  EXPECT_EQ(taps, 0) << "a tap beside the highlight does nothing";
  // Taken before the tap, because the tap destroys the overlay. The reference then turns empty,
  // while `tut` must not be used any more.
  platform::WeakRef<GameObject> overlay(tut.gameObject());
  TapAt(target);
  EXPECT_EQ(taps, 1);
  Frames();
  EXPECT_FALSE(overlay) << "the tap ends the overlay";
}

// The first placement is due at 0.2 s. The second, made at 0.1 s with its own delay of 0.2 s, is
// due at 0.3 s. Masks still hidden at 0.25 s show that the first was dropped, and at 0.35 s they
// stand on the second target.
TEST_F(TutorialTest, APlacementMadeAgainReplacesTheOneStillWaiting) {
  SimpleTutorial& tut = Overlay("Tutorials/SimpleTutorialCanvas");
  tut.SetUpData("Play", {300.0, 300.0, 0.0}, [] {});
  Seconds(0.1);
  tut.SetUpMaskPos({700.0, 1500.0, 0.0}, 0.2);
  Seconds(0.15);
  EXPECT_FALSE(tut.masksShown());
  Seconds(0.1);
  ASSERT_TRUE(tut.masksShown());
  EXPECT_EQ(tut.mask1->position(), (Vec3{700.0, 1500.0, 0.0}));
  // Waiting for a target again hides them, and the whole screen takes the tap meanwhile.
  tut.DelayDisplay("");
  EXPECT_FALSE(tut.masksShown());
  EXPECT_EQ(tut.textMesh->text(), "Play") << "an empty text keeps the one shown";
  ASSERT_TRUE(tut.tapPoint().has_value());
  // The tap point has left the target's x of 700, since the tap area no longer sits on a target.
  EXPECT_NEAR(tut.tapPoint()->x, 540.0, 0.5);
}

TEST_F(TutorialTest, DrillHandLoopsPressMoveThrowAndItsOverlayEndsOnlyByItsTextBox) {
  SimpleTutorial& tut = Overlay("Tutorials/MergeTutorial1");
  ASSERT_TRUE(tut.drill);
  ASSERT_NE(tut.ui_hand, nullptr);
  GameObject& hand = tut.ui_hand->gameObject();
  EXPECT_TRUE(hand.activeInHierarchy()) << "a drill shows its hand from the start";
  tut.SetUpData("Drag it");
  // Without an action there is nothing to run on a tap; the tap on the text box just closes the
  // drill.
  EXPECT_FALSE(tut.callback);
  const Vec3 from{300.0, 800.0, 0.0}, to{450.0, 800.0, 0.0};
  tut.SetUpHandDrag(from, to);
  ASSERT_TRUE(tut.handPath().has_value());
  EXPECT_EQ(tut.handPath()->first, from);
  EXPECT_EQ(tut.handPath()->second, to);

  Frames(2);
  EXPECT_EQ(hand.position(), from);
  EXPECT_EQ(tut.ui_hand->currentAnimation(0), "press");
  // The times add up along one round: press at the start cell, idle on the way by about 0.6 s,
  // throw at the end cell by about 1.1 s, and by about 2.1 s the hand is back at the start and
  // pressing again.
  Seconds(0.6);
  EXPECT_EQ(tut.ui_hand->currentAnimation(0), "idle");
  Seconds(0.5);
  EXPECT_NEAR(hand.position().x, to.x, 0.5);
  EXPECT_EQ(tut.ui_hand->currentAnimation(0), "throw");
  Seconds(1.0);
  EXPECT_EQ(tut.ui_hand->currentAnimation(0), "press") << "and round again";
  EXPECT_NEAR(hand.position().x, from.x, 0.5);

  // Nothing but the text box ends a drill: the screen beside it is dim and inert.
  ASSERT_TRUE(tut.tapPoint().has_value());
  EXPECT_TRUE(tut.tapArea->IsChildOf(*tut.speechBox));
  GameObject& board = MakeCanvas("Board");
  GameObject& slot = Box(board, "Slot", {300, 800}, {140, 140});
  // As a child of the overlay the slot would be destroyed with it. Whoever lends one has to take
  // it back in onClosing, which runs while the overlay still exists.
  ASSERT_TRUE(slot.SetParent(&tut.gameObject()).ok());
  EXPECT_EQ(HitAt({300, 800}), "Slot") << "a slot lent to the drill takes input above the dim";
  EXPECT_NE(HitAt({700, 1200}), "Slot");
  int closings = 0;
  tut.onClosing.Add([&] {
    ++closings;
    ASSERT_TRUE(slot.SetParent(&board).ok());
  });
  platform::WeakRef<GameObject> overlay(tut.gameObject());
  platform::WeakRef<GameObject> lent(slot);
  TapAt(*tut.tapPoint());
  Frames();
  EXPECT_FALSE(overlay);
  EXPECT_EQ(closings, 1);
  // This has to stop the test on failure, as `slot` would then refer to a destroyed object and the
  // next line reads from it.
  ASSERT_TRUE(lent) << "the slot went back before the overlay went";
  EXPECT_EQ(slot.parent(), &board);
}

TEST_F(TutorialTest, ATapActionRunsOnceHoweverOftenTheTapArrivesInAFrame) {
  SimpleTutorial& tut = Overlay("Tutorials/MergeTutorial14");
  int runs = 0;
  tut.SetUpData("Shop", [&] { ++runs; });
  // Both calls come before a frame has run, when the overlay may still exist although its end has
  // been asked for. The second must find the action already used.
  tut.OnClick();
  tut.OnClick();
  Frames();
  EXPECT_EQ(runs, 1);
}

// --- the story ------------------------------------------------------------------------------

TEST_F(TutorialTest, StoryTapCompletesALineBeingRevealedThenMovesOnAndTheLastTapEndsItOnce) {
  ConversationStoryController& story = Story();
  int ends = 0;
  story.SetUpData({"Line one", "Line two", "Line three"}, [&] { ++ends; });
  auto* reveal = story.txtDisplayText->gameObject().GetComponent<VertexRevealAnimation>();
  ASSERT_NE(reveal, nullptr);
  EXPECT_TRUE(story.isShowingText);
  EXPECT_EQ(story.txtDisplayText->text(), "Line one");
  GameObject* tapArea = story.gameObject().Find(kTutorialTapArea);
  ASSERT_NE(tapArea, nullptr);
  const Vec2 tap = ScreenOf(*tapArea);

  Tap(tap);  // completes the reveal, stays on the line
  EXPECT_EQ(story.CurrentIndex, 0);
  EXPECT_FALSE(story.isShowingText);
  EXPECT_TRUE(AllOpaque(*reveal));
  Tap(tap);  // next line, revealed afresh
  EXPECT_EQ(story.CurrentIndex, 1);
  EXPECT_EQ(story.txtDisplayText->text(), "Line two");
  EXPECT_TRUE(story.isShowingText);
  // "Line two" has 8 characters and needs (8 + 9) steps of 0.24 s, about 4.1 s. The next tap
  // therefore finds a finished line and moves on at once.
  Seconds(5.0);  // the reveal ends by itself
  EXPECT_FALSE(story.isShowingText);
  Tap(tap);
  EXPECT_EQ(story.CurrentIndex, 2);
  // This tap comes while the last line is being revealed, so it completes the line, and one more
  // is needed to end the story.
  Tap(tap);
  EXPECT_EQ(ends, 0) << "the last line was being revealed: the tap completed it";
  EXPECT_EQ(story.CurrentIndex, 2);
  platform::WeakRef<GameObject> overlay(story.gameObject());
  Tap(tap);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(overlay);
}

TEST_F(TutorialTest, LastLineTapAndSkipInOneFrameEndTheStoryOnce) {
  ConversationStoryController& story = Story("Tutorials/Event/ConversationStoryEvent");
  int ends = 0;
  story.SetUpData({"a", "b"}, [&] { ++ends; });
  // The three calls complete "a", move on to "b" and complete "b". The call after the check ends
  // the story, and the skip button and one more tap then arrive in the same frame, where they must
  // not run the end action again.
  story.OnSkipText();
  story.OnSkipText();
  story.OnSkipText();  // "b" fully shown
  ASSERT_EQ(story.CurrentIndex, 1);
  story.OnSkipText();
  story.OnBtnSkipClick();
  story.OnSkipText();
  Frames();
  EXPECT_EQ(ends, 1);
}

// The skip comes while the first of three lines is still being revealed, so neither the unfinished
// reveal nor the lines left may hold it back.
TEST_F(TutorialTest, SkipButtonEndsTheStoryFromAnyLine) {
  ConversationStoryController& story = Story();
  int ends = 0;
  story.SetUpData({"a", "b", "c"}, [&] { ++ends; });
  GameObject* skip = story.gameObject().Find(ConversationStoryController::kSkipName);
  ASSERT_NE(skip, nullptr);
  platform::WeakRef<GameObject> overlay(story.gameObject());
  Tap(ScreenOf(*skip));
  Frames();
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(overlay);
}

TEST_F(TutorialTest, EachLineShowsItsOwnPortraitAndLinesPastThePortraitsShowNone) {
  ConversationStoryController& story = Story("Tutorials/Event/ConversationStoryEvent");
  // Two portraits against three lines leave the third line without one, which is the case the loop
  // below needs.
  ASSERT_EQ(story.imgChars.size(), 2u);
  story.SetUpData({"a", "b", "c"}, nullptr);
  ASSERT_NE(story.imgChar, nullptr);
  for (int line = 0; line < 3; ++line) {
    ASSERT_EQ(story.CurrentIndex, line);
    if (line < 2) {
      EXPECT_TRUE(story.imgChar->gameObject().activeSelf());
      EXPECT_EQ(story.imgChar->emoji(), story.imgChars[static_cast<std::size_t>(line)].emoji) << line;
    } else {
      EXPECT_FALSE(story.imgChar->gameObject().activeSelf()) << "no portrait rather than another line's";
    }
    // Two taps a line: the first completes the reveal, the second moves on. On the third line the
    // second tap ends the story, which the check after the loop relies on.
    story.OnSkipText();
    story.OnSkipText();
  }
  EXPECT_TRUE(story.ended()) << "and the story still ends, with no action to run";
}

// --- the templates by path ----------------------------------------------------------------

TEST_F(TutorialTest, EveryPathMakesItsOverlayWithOneTapArea) {
  struct Family {
    std::string prefix;
    const std::vector<int>& numbers;
    std::vector<int> drills;
  };
  const Family families[] = {
      {"Tutorials/MergeTutorial", MainTutorialNumbers(), {1, 2, 3, 62, 63}},
      {"Tutorials/Event/MergeTutorialEvent", Event1TutorialNumbers(), {1, 2, 3, 6, 7, 8, 9}},
      {"Tutorials/SSEvent/Halloween/Tutorial", SeasonTutorialNumbers(), {2, 3, 4, 5, 11, 12, 13}}};
  GameObject& canvas = MakeCanvas("Overlays");
  for (const Family& family : families) {
    for (int n : family.numbers) {
      const std::string path = family.prefix + std::to_string(n);
      SimpleTutorial* tut = CreateSimpleTutorial(world, library.Load(path), &canvas);
      ASSERT_NE(tut, nullptr) << path;
      // A listed number marks a drill, whose hand is shown from the start. For the others the hand
      // has to exist as well, but switched off.
      const bool drill = std::find(family.drills.begin(), family.drills.end(), n) != family.drills.end();
      EXPECT_EQ(tut->drill, drill) << path;
      EXPECT_EQ(tut->ui_hand->gameObject().activeSelf(), drill) << path;
      EXPECT_EQ(tut->gameObject().GetComponentsInChildren<platform::Button>(true).size(), 1u) << path;
      EXPECT_EQ(tut->tapArea->name(), kTutorialTapArea) << path;
      // Each overlay goes before the next is made on the same canvas, so they do not pile up.
      world.Destroy(tut->gameObject());
    }
  }
  EXPECT_EQ(library.Load("Tutorials/MergeTutorial7"), nullptr) << "no template past the list";
  for (const char* path : {"Tutorials/ConversationStory", "Tutorials/Event/ConversationStoryEvent"}) {
    EXPECT_NE(CreateConversationStory(world, library.Load(path), &canvas), nullptr) << path;
  }
  // An overlay can also be made without a parent canvas.
  EXPECT_NE(CreateSimpleTutorial(world, library.Load("Tutorials/SimpleTutorialCanvas"), nullptr), nullptr);
}

TEST_F(TutorialTest, CoreLoopPicturesCloseByTheirOneButton) {
  for (const TemplateRef& prefab :
       {library.Load("Tutorials/TutCoreLoop"), library.Load("Tutorials/Event/TutCoreLoopEvent"),
        SeasonCoreLoopTemplate(nullptr)}) {
    GameObject* picture = CreateTutorialOverlay(world, prefab, &MakeCanvas("Overlays"));
    ASSERT_NE(picture, nullptr);
    platform::Button* close = FirstButtonOf(*picture);
    ASSERT_NE(close, nullptr) << prefab->name();
    EXPECT_EQ(close->gameObject().name(), kTutorialTapArea);
    // The search covers the whole world, so the picture of the round before has to be gone by now;
    // the frame run at the end of each round sees to that.
    EXPECT_EQ(FindTutorialTapArea(world), &close->gameObject());
    platform::WeakRef<GameObject> shown(*picture);
    // The test adds the closing action to the button itself, which shows that a tap in the middle
    // of the tap area reaches that button.
    close->onClick.Add([&] { world.Destroy(*picture); });
    Tap(ScreenOf(close->gameObject()));
    Frames();
    EXPECT_FALSE(shown) << prefab->name();
  }
}

}  // namespace
}  // namespace lumidell::events
