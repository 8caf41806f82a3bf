#include "events/event_scene/event_scene.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "board/board_look.h"
#include "board/ports/board_hooks.h"
#include "core/app/audio_controller.h"
#include "core/app/resource_helper.h"
#include "core/data/data_controller.h"
#include "core/services/cloud_service_controller.h"
#include "core/time/global_timer.h"
#include "core/tools/smart_pool.h"
#include "core/ui/theme.h"
#include "decoration/bundles/bundlewick.h"
#include "decoration/fly_templates.h"
#include "events/battle_pass/battle_pass_panels.h"
#include "events/board/event_info_detail.h"
#include "events/board/event_list_item_info.h"
#include "events/board/gameplay_event_controller.h"
#include "events/board/item_event_controller.h"
#include "events/event_data/base_event_data_controller.h"
#include "events/event_data/event_data_manager.h"
#include "events/event_data/game_season_event_data_controller.h"
#include "events/panels/task_event_panel.h"
#include "events/tutorial/event_tutorial.h"
#include "events/tutorial/tutorial_templates.h"
#include "events/ui/event_hud_builder.h"
#include "events/ui/ui_event_controller.h"
#include "platform/base/log.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/engine/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "shell/shop/event_shop.h"
#include "shell/shop/shop_builder.h"

namespace lumidell {

using platform::Color;
using platform::GameObject;
using platform::Log;

namespace {

// What the two event scenes do differently; everything else is built once, below.
struct EventSceneKind {
  const char* name;  // the scene's name, in its log lines
  Color sky;
  Color ground;
  const char* music;
  // The event the board plays: null leaves the board empty.
  std::function<BaseEventDataController*(platform::World&)> entered;
  // The bundle of the event's item pictures.
  std::function<std::string(int eventID)> bundle;
  // The record whose purchase counts the event shop keeps.
  std::function<GameDataEvent*(GameData&)> shopRecord;
};

// Board, display and shop of an event scene; answers the display (null without player data).
UIEventController* BuildEventBoardScene(platform::Scene& scene, const EventSceneServices& services,
                                        const EventSceneKind& kind) {
  platform::World& world = scene.world();
  DataController* data = DataController::Instance(world);
  GlobalTimer* clock = GlobalTimer::Instance(world);

  // The event's own item pictures come from its bundle, loaded once per run.
  BaseEventDataController* entered = kind.entered(world);
  const GameDataEvent* run = entered ? entered->Record() : nullptr;
  std::optional<int> eventID;
  if (run) eventID = run->EventID;
  Bundlewick* bundles = Bundlewick::Instance(world);
  if (bundles && eventID) bundles->LoadDefaultBundle(kind.bundle(*eventID));
  auto& catalogue = world.CreateGameObject("ResourceHelper")
                        .AddComponent<ResourceHelper>(ResourceHelperServices{
                            .bundles = bundles,
                            .enteredEventID = [eventID] { return eventID; },
                            .isDoneTask =
                                [world = &world](std::string_view TaskID) {
                                  const DataController* loaded = DataController::Instance(*world);
                                  return loaded && loaded->IsDoneTask(TaskID);
                                },
                        });
  InstallFlyTemplates(catalogue);
  board_look::Install(catalogue);
  auto& pool = world.CreateGameObject("SmartPool").AddComponent<hollern::tools::SmartPool>();

  GameObject& canvas = platform::CreateCanvasRoot(world, "Canvas");
  GameObject& background = theme::Stretch(canvas, "Background");
  theme::Fill(background, kind.sky).SetRaycastTarget(false);
  GameObject& ground = theme::Place(canvas, "Ground", {0.0, -560.0}, {1080.0, 800.0});
  theme::Fill(ground, kind.ground).SetRaycastTarget(false);

  GameObject& view = theme::Stretch(canvas, "goGamePlayEvent");
  // --- the event display ------------------------------------------------------------------
  // Over the board, in the same canvas: counters, event level, the way home, the event task and
  // level panels. The board re-checks the task panel's red dots.
  UIEventController* hud = nullptr;
  if (data) {
    hud = &events::BuildEventHud(canvas, HudServices{.data = *data,
                                                     .resources = catalogue,
                                                     .pool = pool,
                                                     .random = services.random,
                                                     .guids = services.guids,
                                                     .audio = AudioController::Instance(world)});
  }
  GameplayEventController* board = nullptr;
  if (data && clock) {
    auto& taskPanel = canvas.AddComponent<EventTaskNotification>();
    if (hud) taskPanel.panel = hud->TaskEventPanel.get();
    board = &canvas.CreateChild("GameplayEventController")
                 .AddComponent<GameplayEventController>(
                     BoardServices{*data, *clock, services.random, services.guids, catalogue, pool, taskPanel,
                                   services.tutorial, AudioController::Instance(world)},
                     [entered] { return entered; });
    board->BgMusic = kind.music;
    board->pfIem = board_look::ItemTemplate(
        [](GameObject& go) -> BaseItemController& { return go.AddComponent<ItemEventController>(); });
    board_look::BuildBoardView(view, *board, {540.0, 905.0}, true);
    // The queue button's place when the display offers none: above the board, at the left.
    board->tfInQueue = theme::Place(view, "tfInQueue", {-400.0, 690.0}, {130.0, 130.0});
    // The chain list over everything but the display's panels.
    BuildEventListItemInfoPanel(canvas, *board);
    // The information bar under the board.
    if (CloudServiceController* cloud = CloudServiceController::Instance(world)) {
      BuildEventInfoDetailView(view, *board, {*cloud, services.ads}, {540.0, 125.0});
    } else {
      Log::Error(std::string(kind.name) + ": the cloud services are missing; the event board has no information bar");
    }
  } else {
    Log::Error(std::string(kind.name) + ": no player data or game clock; the event board stays closed");
  }

  if (board && hud) {
    // Reward flights go to the board's queue button, and what the event data tells the board
    // for the display reaches it.
    hud->tfInQueue = board->tfInQueue;
    board->displayScene = &board->gameObject().AddComponent<EventDisplayLink>(*hud);
  }

  // --- the event shop ----------------------------------------------------------------------
  // Its button sits in the display's row beside the tasks; its item cards cost more with every
  // purchase of the running event.
  if (hud && data && clock && services.shopAds && services.purchases && services.deviceClock) {
    const platform::WeakRef<UIEventController> display(*hud);
    auto shopServices = std::make_shared<shell::ShopServices>(shell::ShopServices{
        .data = *data,
        .device = *services.deviceClock,
        .gameClock = *clock,
        .rules = nullptr,
        .ads = *services.shopAds,
        .store = *services.purchases,
        .random = services.random,
        .catalogue = ResourceHelper::Instance(world),
        .display = [display]() -> UIMainController* { return display.get(); },
        .openPage = {},
        .spawnItem = {},
    });
    shopServices->spawnItem = [display](const std::string& id, GameObject& from) {
      if (UIEventController* d = display.get()) {
        if (auto given = d->SpawnReward(id, from, false); !given) {
          Log::Error("Event shop: " + id + " was not given: " + given.message());
        }
      }
    };
    shell::ShopEvent1Controller& shop = shell::BuildEventShopWindow(
        canvas, shopServices,
        [data, record = kind.shopRecord]() -> GameDataEvent* { return record(data->GetGameData()); },
        shell::Event1ShopCards());
    shopServices->openPage = [window = platform::WeakRef<shell::ShopEvent1Controller>(shop)](int page) {
      if (shell::ShopEvent1Controller* s = window.get()) s->OnShow(page);
    };
    hud->shop = shop;
    shell::BuildTestStorePanel(canvas);
    platform::Button& open = theme::MakeButton(hud->gameObject(), "goBtnShops", {195.0, 682.0}, {180.0, 100.0}, "Shop",
                                               theme::ButtonStyle::Primary);
    open.onClick.Add(shop, [&shop] { shop.OnShow(1); });
  } else {
    Log::Warning(std::string(kind.name) + ": the shop's services are missing; the scene has no shop");
  }
  return hud;
}

}  // namespace

void BuildGamePlayEventScene(platform::Scene& scene, const EventSceneServices& services) {
  static const EventSceneKind kLimited{
      .name = "GamePlayEvent",
      .sky = Color::FromRgb(0xFBD9C4),
      .ground = Color::FromRgb(0xF3BFA3),
      .music = "music_event",
      .entered = [](platform::World& world) { return GameplayEventController::EnteredEvent(world); },
      .bundle = [](int eventID) { return ResourceHelper::kEventBundlePrefix + std::to_string(eventID); },
      .shopRecord = [](GameData& save) { return save.CurrentGameEvent.get(); },
  };
  if (UIEventController* hud = BuildEventBoardScene(scene, services, kLimited)) {
    (void)events::PlaceEventTutorial(scene.world(), *hud, events::EventTutorialKind::kEvent1, nullptr);
  }
}

void BuildGamePlaySeasonEventScene(platform::Scene& scene, const EventSceneServices& services) {
  static const EventSceneKind kSeason{
      .name = "GamePlaySeasonEvent100",
      .sky = Color::FromRgb(0xF3E3BD),
      .ground = Color::FromRgb(0xD8B77E),
      .music = "music_season_event",
      .entered = [](platform::World& world) -> BaseEventDataController* {
        // The season entered from the home screen; the scene plays nothing else.
        EventDataManager* manager = EventDataManager::Instance(world);
        if (!manager) return nullptr;
        GameSeasonEventDataController& season = manager->SeasonEvent();
        if (manager->CurrentEventDataController() != &season || !season.Record()) {
          Log::Error("GamePlaySeasonEvent100: the season was not entered; the board stays empty");
          return nullptr;
        }
        return &season;
      },
      .bundle = [](int) { return std::string(ResourceHelper::kSeasonEventBundle); },
      .shopRecord = [](GameData& save) { return save.CurrentGameSeasonEvent.get(); },
  };
  UIEventController* hud = BuildEventBoardScene(scene, services, kSeason);
  if (!hud) return;
  // The season pass: its button in the display's row, its panels over the board.
  platform::World& world = scene.world();
  GameObject* canvas = hud->gameObject().parent();
  if (!canvas) return;
  BattlePassController& pass =
      BuildBattlePassButton(hud->gameObject(), *canvas,
                            BattlePassScreenServices{.season = [&world]() -> GameSeasonEventDataController* {
                                                       EventDataManager* manager = EventDataManager::Instance(world);
                                                       return manager ? &manager->SeasonEvent() : nullptr;
                                                     },
                                                     .store = services.purchases});
  pass.uec = *hud;
  hud->battlePass = pass;
  // The pass button joins the display's row: the row's buttons narrow so that the board's queue
  // button keeps the row's left end free of it, where a player can reach what waits there.
  if (GameObject* queue = hud->tfInQueue.get()) {
    queue->SetAnchoredPosition({-455.0, 690.0});
    queue->SetSizeDelta({120.0, 120.0});
  }
  constexpr double kNarrow = 150.0;
  const std::pair<GameObject*, double> row[] = {{&pass.gameObject(), -300.0},
                                                {hud->gameObject().Find("goBtnBack"), -140.0},
                                                {hud->gameObject().Find("BtnTaskEvent"), 20.0},
                                                {hud->gameObject().Find("goBtnShops"), 180.0}};
  for (const auto& [button, x] : row) {
    if (!button) continue;
    const double less = button->sizeDelta().x - kNarrow;
    button->SetAnchoredPosition({x, button->anchoredPosition().y});
    button->SetSizeDelta({kNarrow, button->sizeDelta().y});
    // The face stretches with the button; its shadow, edge and shine are sized on their own.
    for (GameObject* part : {button->Find("Shadow"), button->Find("Edge"), button->Find("Face/Shine")}) {
      if (part) part->SetSizeDelta({part->sizeDelta().x - less, part->sizeDelta().y});
    }
  }
  (void)events::PlaceEventTutorial(
      world, *hud, events::EventTutorialKind::kSeason,
      events::SeasonCoreLoopTemplate(
          [](const platform::World& w) -> const ILoadedBundles* { return Bundlewick::Instance(w); }));
}

}  // namespace lumidell
