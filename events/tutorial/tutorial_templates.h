#pragma once
// The packaged tutorial templates, built by code, and the small helpers a tutorial driver and
// scripted play use with them.
//
// Every template makes a full-screen overlay drawn above the panels (its own drawing layer):
//   "Tutorials/SimpleTutorialCanvas", "Tutorials/MergeTutorial<N>",
//   "Tutorials/Event/MergeTutorialEvent<N>", "Tutorials/SSEvent/Halloween/Tutorial<N>":
//     SimpleTutorial on the root; the drills' templates show their hand from the start;
//   "Tutorials/ConversationStory" (3 portraits), "Tutorials/Event/ConversationStoryEvent" (2):
//     ConversationStoryController on the root;
//   "Tutorials/TutCoreLoop", "Tutorials/Event/TutCoreLoopEvent": a picture of the game's loop
//     and one button (named "TutTapArea"), which the driver binds to close the picture.
// The texts and targets are the driver's; the portraits and pictures come from the shared
// bundle "newbundle" (emoji stand-ins while it is not loaded).

#include <functional>
#include <string>
#include <vector>

#include "core/tools/template.h"

namespace lumidell {
class ILoadedBundles;
}

namespace lumidell::platform {
class Button;
class GameObject;
class World;
}  // namespace lumidell::platform

namespace lumidell::events {

class ConversationStoryController;
class SimpleTutorial;

inline constexpr int kTutorialSortingOrder = 50;
// The name of the one control that ends what is on screen: the tap area of an overlay or a
// story, the close button of a core-loop picture.
inline constexpr const char* kTutorialTapArea = "TutTapArea";

// The template numbers of each family, as the drivers use them.
const std::vector<int>& MainTutorialNumbers();
const std::vector<int>& Event1TutorialNumbers();
const std::vector<int>& SeasonTutorialNumbers();

// Where the templates find the loaded bundles when a copy is made (the bundle manager of the
// copy's World); a null answer, or no function, gives the emoji stand-ins.
using TutorialPictureSource = std::function<const ILoadedBundles*(const platform::World&)>;

// Every path above into `library`.
void AddTutorialTemplates(TemplateLibrary& library, TutorialPictureSource pictures);
// The season's core-loop picture: not loaded by path, the season tutorial holds it.
TemplateRef SeasonCoreLoopTemplate(TutorialPictureSource pictures);

// A fresh copy of `prefab` under `parent` (null: a root of the active scene); null when the
// template is null.
platform::GameObject* CreateTutorialOverlay(platform::World& world, const TemplateRef& prefab,
                                            platform::GameObject* parent);
SimpleTutorial* CreateSimpleTutorial(platform::World& world, const TemplateRef& prefab, platform::GameObject* parent);
ConversationStoryController* CreateConversationStory(platform::World& world, const TemplateRef& prefab,
                                                     platform::GameObject* parent);
// The first button among the children of a core-loop picture; null when there is none.
platform::Button* FirstButtonOf(platform::GameObject& overlay);

// What is on screen, for scripted play and the bot: the first active tap area of a tutorial
// (overlay, story or picture) and the overlay that owns it; null when none is up.
platform::GameObject* FindTutorialTapArea(const platform::World& world);
SimpleTutorial* FindShownSimpleTutorial(const platform::World& world);

}  // namespace lumidell::events
