#include "shell/home/home_scenes.h"

#include <algorithm>
#include <cmath>

#include "board/board_look.h"
#include "board/board_panels_look.h"
#include "board/display_item.h"
#include "board/drop_item_fly.h"
#include "board/game_play_controller.h"
#include "board/info_detail_controller.h"
#include "board/inventory.h"
#include "board/list_item_info_panel_controller.h"
#include "board/ports/board_hooks.h"
#include "core/app/audio_controller.h"
#include "core/app/localization.h"
#include "core/app/resource_helper.h"
#include "core/app/scene_controller.h"
#include "core/data/data_controller.h"
#include "core/services/cloud_service_controller.h"
#include "core/time/global_timer.h"
#include "core/tools/smart_pool.h"
#include "decoration/bundles/bundlewick.h"
#include "decoration/fly_templates.h"
#include "decoration/houses/room_popups.h"
#include "decoration/houses/select_house.h"
#include "decoration/levels/level_panel.h"
#include "decoration/ports/main_tutorial.h"
#include "decoration/rooms/deco_controller.h"
#include "decoration/tasks/task_panel.h"
#include "platform/anim/animator.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/engine/world.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shell/ads/buy_energy_controller.h"
#include "shell/ads/free_video_rewards.h"
#include "shell/home/home_hud_builder.h"
#include "shell/home/home_panels.h"
#include "shell/home/home_settings.h"
#include "shell/home/ui_controller.h"
#include "shell/panels/back_key.h"
#include "shell/uikit/theme.h"

namespace lumidell::shell {

using platform::Color;
using platform::GameObject;
using platform::Log;

namespace {

constexpr Color kWall = Color::FromRgb(0xF9E3C6);
constexpr Color kBoardBack = Color::FromRgb(0xE8D2B0);

}  // namespace

// --- title -----------------------------------------------------------------------------------

void LoginController::OnBtnPlayClick() {
  // A request while a scene change runs is ignored by the scene controller itself.
  if (SceneController* scenes = SceneController::Instance(world())) scenes->LoadScene("GamePlay", false);
}

void BuildLoginScene(platform::Scene& scene) {
  platform::World& world = scene.world();
  GameObject& canvas = platform::CreateCanvasRoot(world, "Canvas");
  GameObject& back = theme::Stretch(canvas, "Background");
  theme::Fill(back, kWall).SetRaycastTarget(false);
  GameObject& glow = theme::Place(canvas, "Glow", {0.0, 80.0}, {820.0, 820.0});
  theme::Fill(glow, theme::colors::kPaper.WithAlpha(0.7f), 410.0).SetRaycastTarget(false);

  // A small board of tiles under the title: what the game is about at a glance.
  const char* tiles[] = {"\xF0\x9F\x8C\xB1", "\xF0\x9F\x8C\xBF",
                         "\xF0\x9F\x8C\xB3",  // sprout, herb, tree
                         "\xF0\x9F\x8D\x8B", "\xF0\x9F\x8D\x8A",
                         "\xF0\x9F\x8D\x8E",  // lemon, tangerine, apple
                         "\xF0\x9F\xAA\xB4", "\xF0\x9F\x9B\x8B\xEF\xB8\x8F",
                         "\xF0\x9F\x8F\xA0"};  // plant, sofa, house
  GameObject& grid = theme::Place(canvas, "Tiles", {0.0, 80.0}, {560.0, 560.0});
  theme::AddShadow(grid, {0.0, 0.0}, {560.0, 560.0}, theme::radii::kLarge);
  GameObject& frame = theme::Stretch(grid, "Frame");
  theme::Fill(frame, board_look::kFrame, theme::radii::kLarge).SetRaycastTarget(false);
  for (int i = 0; i < 9; ++i) {
    const double x = (i % 3 - 1) * 176.0;
    const double y = (1 - i / 3) * 176.0;
    GameObject& tile = theme::Place(grid, "Tile", {x, y}, {164.0, 164.0});
    theme::Fill(tile, (i % 2 == 0) ? board_look::kSlotLight : board_look::kSlotDark, 26.0).SetRaycastTarget(false);
    theme::Emoji(theme::Place(tile, "Icon", {0.0, 0.0}, {112.0, 112.0}), tiles[i]);
  }

  GameObject& title = theme::Place(canvas, "Title", {0.0, 600.0}, {1000.0, 200.0});
  platform::Text& titleText = theme::AddText(title, "Lumidell", theme::TextStyle::Title);
  titleText.SetFontSize(132.0);
  titleText.SetColor(theme::colors::kRibbonEdge);
  GameObject& subtitle = theme::Place(canvas, "Subtitle", {0.0, 470.0}, {1000.0, 90.0});
  platform::Text& subtitleText = theme::AddText(subtitle, "", theme::TextStyle::Body);
  subtitleText.SetColor(theme::colors::kInkSoft);
  BindKey(subtitleText, "txt_title_subtitle");

  canvas.AddComponent<BackKey>();
  auto& controller = canvas.AddComponent<LoginController>();
  platform::Button& play =
      theme::MakeButton(canvas, "btnTitlePlay", {0.0, -460.0}, {520.0, 150.0}, "", theme::ButtonStyle::Primary);
  if (auto* caption = play.gameObject().GetComponentInChildren<platform::Text>(true)) BindKey(*caption, "txt_play");
  play.onClick.Add(controller, [&controller] { controller.OnBtnPlayClick(); });
}

// --- home screen -----------------------------------------------------------------------------

void BuildGamePlayScene(platform::Scene& scene, const HomeSceneServices& services) {
  platform::World& world = scene.world();
  DataController* data = DataController::Instance(world);
  GlobalTimer* clock = GlobalTimer::Instance(world);

  auto& catalogue = world.CreateGameObject("ResourceHelper")
                        .AddComponent<ResourceHelper>(ResourceHelperServices{
                            // The item pictures come from the packed icon bundle.
                            .bundles = Bundlewick::Instance(world),
                            .isDoneTask =
                                [world = &world](std::string_view TaskID) {
                                  const DataController* loaded = DataController::Instance(*world);
                                  return loaded && loaded->IsDoneTask(TaskID);
                                },
                        });
  // The display's flights first: the board's own generic flyer is a bare picture frame.
  InstallFlyTemplates(catalogue);
  board_look::Install(catalogue);
  catalogue.pfNewRoom = NewRoomTemplate();
  catalogue.pfNewApartment = NewApartmentTemplate();
  auto& pool = world.CreateGameObject("SmartPool").AddComponent<hollern::tools::SmartPool>();

  GameObject& canvas = platform::CreateCanvasRoot(world, "Canvas");
  // The task panel is filled from the start, even while hidden, so the board can ask it to
  // check its red dots from its first item on.
  TaskPanelController& taskPanel = BuildTaskPanel(canvas);

  // The board view, hidden until the play button opens it.
  GameObject& view = theme::Stretch(canvas, "goGamePlay");
  GameObject& backdrop = theme::Stretch(view, "Backdrop");
  theme::Fill(backdrop, kBoardBack).SetRaycastTarget(false);

  GamePlayController* mainBoard = nullptr;
  if (data && clock) {
    mainBoard = &canvas.CreateChild("GamePlayController")
                     .AddComponent<GamePlayController>(BoardServices{*data, *clock, services.random, services.guids,
                                                                     catalogue, pool, taskPanel, services.tutorial,
                                                                     AudioController::Instance(world)});
    board_look::BuildBoardView(view, *mainBoard, {540.0, 905.0});
    mainBoard->goGamePlay = view;
  } else {
    Log::Error("GamePlay: the data controller or the game clock is missing; the board stays closed");
  }

  // Above the board: the queue's place at the left, the way home at the right; the information
  // bar takes the strip below it.
  GameObject& queue = theme::Place(view, "tfInQueue", {-400.0, 690.0}, {130.0, 130.0});
  platform::Button& back =
      theme::MakeButton(view, "BtnBack2Decor", {330.0, 690.0}, {300.0, 110.0}, "Home", theme::ButtonStyle::Secondary);
  platform::Button& taskButton =
      theme::MakeButton(view, "goBtnTask", {-230.0, 690.0}, {150.0, 130.0}, "", theme::ButtonStyle::Secondary);
  GameObject& task = taskButton.gameObject();
  theme::Emoji(theme::Place(task, "Icon", {0.0, 4.0}, {90.0, 90.0}), "\xF0\x9F\x93\x8B");  // clipboard
  if (mainBoard) {
    mainBoard->goBtnTask = task;
    // The board's side panels: the information bar under the board, the chain list and the
    // inventory over it, and the cheat section on test devices only.
    CloudServiceController* cloud = CloudServiceController::Instance(world);
    if (cloud) {
      InfoDetailController& bar =
          board_panels_look::BuildInfoDetailView(view, *mainBoard, {*cloud, services.ads}, {540.0, 125.0});
      mainBoard->infoDetail = bar;
      InventoryPanelController& inventoryPanel = board_panels_look::BuildInventoryPanel(canvas, *mainBoard, *cloud);
      InventoryHolder& inventory =
          board_panels_look::BuildInventoryButton(view, *mainBoard, inventoryPanel, {540.0, 1650.0});
      mainBoard->BtnInventory = inventory.gameObject();
    } else {
      Log::Error("GamePlay: the cloud services are missing; the board has no information bar or inventory");
    }
    mainBoard->listItemInfo = board_panels_look::BuildListItemInfoPanel(canvas, *mainBoard);
    board_panels_look::BuildCheatPanel(canvas, *data, catalogue, {540.0, 1300.0});
  }

  // The display over the room and the board: counters, menus, curtain and the finish chain.
  if (data) {
    UIController& hud = BuildHomeHud(canvas, HudServices{.data = *data,
                                                         .resources = catalogue,
                                                         .pool = pool,
                                                         .random = services.random,
                                                         .guids = services.guids,
                                                         .audio = AudioController::Instance(world),
                                                         .checkLevelUpTutorial = [w = &world] {
                                                           if (auto* t = w->parts().Get<IMainTutorial>()) {
                                                             t->CheckLevelUpTutorial();
                                                           }
                                                         }});
    // The board's queue button stands above the board, beside the way home.
    hud.tfInQueue = queue;
    if (mainBoard) hud.board = *mainBoard;
    back.onClick.Add(hud, [&hud] { hud.OnBtnBack2DecorClick(); });

    // The panels over the room and the board, answering the display and each other.
    auto& panels = hud.gameObject().AddComponent<HomePanels>(services.tutorial);
    panels.display = hud;
    panels.taskPanel = taskPanel;
    panels.levelPanel = BuildLevelPanel(canvas);
    panels.rewardPanel = BuildRewardPanel(canvas);
    SelectHouseController& selection = BuildSelectHouse(canvas);
    selection.fileStorage = services.fileStorage;
    panels.selectHouse = selection;
    for (platform::Button* button :
         {hud.goBtnTask ? hud.goBtnTask->GetComponent<platform::Button>() : nullptr, &taskButton}) {
      if (!button) continue;
      button->onClick.Add(panels, [&panels] { panels.OnBtnTaskClick(); });
      // A red dot on the button while some task can be finished; the panel switches it.
      GameObject& dot = theme::Place(button->gameObject(), "Notification", {52.0, 52.0}, {40.0, 40.0});
      theme::Fill(dot, theme::colors::kInkOnColor, 20.0).SetRaycastTarget(false);
      theme::Fill(theme::Stretch(dot, "Dot", 5.0), theme::colors::kDanger, 15.0).SetRaycastTarget(false);
      dot.SetActive(false);
      taskPanel.Notification.emplace_back(dot);
    }
    if (platform::Button* level = hud.btnLevel.get())
      level->onClick.Add(panels, [&panels] { panels.OnBtnLevelCLick(); });
    if (platform::Button* houses = hud.btnHouse.get())
      houses->onClick.Add(panels, [&panels] { panels.OnBtnHouseClick(); });
    hud.buyEnergy = BuildBuyEnergyPanel(canvas, hud);
    hud.relaxCorner = BuildRelaxCorner(canvas, hud, hud.AniButtonRight ? &hud.AniButtonRight->gameObject() : nullptr);
    BuildHomeShop(canvas, view, hud, catalogue, services);
    (void)BuildHomeSettings(canvas, view, hud, panels,
                            SettingServices{.opener = services.urlOpener, .device = services.device});
  } else {
    taskButton.gameObject().SetActive(false);
  }
  view.SetActive(false);
  // Escape: the panel on top closes, the board goes back to the rooms, the home screen asks
  // before quitting.
  auto& backKey = canvas.AddComponent<BackKey>();
  backKey.quitQuestion = BuildQuitQuestion(canvas);
}

}  // namespace lumidell::shell
