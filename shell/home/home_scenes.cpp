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
#include "core/app/resource_helper.h"
#include "core/app/scene_controller.h"
#include "decoration/rooms/deco_controller.h"
#include "core/data/data_controller.h"
#include "core/services/cloud_service_controller.h"
#include "core/time/global_timer.h"
#include "core/tools/smart_pool.h"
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
#include "shell/uikit/theme.h"

namespace lumidell::shell {

using platform::Color;
using platform::GameObject;
using platform::Log;
using platform::Vec2;
using platform::Vec3;

namespace {

constexpr const char* kCoinEmoji = "\xF0\x9F\xAA\x99";    // coin
constexpr const char* kGemEmoji = "\xF0\x9F\x92\x8E";     // gem stone
constexpr const char* kEnergyEmoji = "\xE2\x9A\xA1";      // lightning
constexpr const char* kLevelEmoji = "\xE2\xAD\x90";       // star
constexpr double kCounterWidth = 236.0;
constexpr double kCounterHeight = 92.0;
constexpr double kBarWidth = 150.0;

constexpr Color kWall = Color::FromRgb(0xF9E3C6);
constexpr Color kBoardBack = Color::FromRgb(0xE8D2B0);

platform::Image& Emoji(GameObject& go, const char* emoji) {
  auto& image = go.AddComponent<platform::Image>();
  image.SetEmoji(emoji);
  image.SetPreserveAspect(true);
  image.SetRaycastTarget(false);
  return image;
}

// A counter pill of the top bar: the icon disc at its left, the value beside it.
struct CounterParts {
  GameObject* icon = nullptr;
  platform::Text* value = nullptr;
};

CounterParts BuildCounter(GameObject& bar, const std::string& name, double x, const char* emoji,
                          const std::string& iconName, const std::string& textName) {
  const Vec2 size{kCounterWidth, kCounterHeight};
  theme::AddShadow(bar, {x, 0.0}, size, size.y / 2.0);
  GameObject& pill = theme::Place(bar, name, {x, 0.0}, size);
  theme::Fill(pill, theme::colors::kPaper, size.y / 2.0).SetRaycastTarget(false);
  GameObject& rim = theme::Stretch(pill, "Rim", 5.0);
  theme::Fill(rim, theme::colors::kPaperDeep, size.y / 2.0 - 5.0).SetRaycastTarget(false);
  GameObject& disc = theme::Place(pill, iconName, {-kCounterWidth / 2.0 + 44.0, 0.0}, {86.0, 86.0});
  theme::Fill(disc, theme::colors::kFrameLight, 43.0).SetRaycastTarget(false);
  Emoji(theme::Place(disc, "Icon", {0.0, 0.0}, {60.0, 60.0}), emoji);
  GameObject& text = theme::Place(pill, textName, {34.0, 0.0}, {kCounterWidth - 100.0, kCounterHeight});
  platform::Text& value = theme::AddText(text, "0", theme::TextStyle::Heading);
  return {&disc, &value};
}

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
  const char* tiles[] = {"\xF0\x9F\x8C\xB1", "\xF0\x9F\x8C\xBF", "\xF0\x9F\x8C\xB3",   // sprout, herb, tree
                         "\xF0\x9F\x8D\x8B", "\xF0\x9F\x8D\x8A", "\xF0\x9F\x8D\x8E",   // lemon, tangerine, apple
                         "\xF0\x9F\xAA\xB4", "\xF0\x9F\x9B\x8B\xEF\xB8\x8F", "\xF0\x9F\x8F\xA0"};  // plant, sofa, house
  GameObject& grid = theme::Place(canvas, "Tiles", {0.0, 80.0}, {560.0, 560.0});
  theme::AddShadow(grid, {0.0, 0.0}, {560.0, 560.0}, theme::radii::kLarge);
  GameObject& frame = theme::Stretch(grid, "Frame");
  theme::Fill(frame, board_look::kFrame, theme::radii::kLarge).SetRaycastTarget(false);
  for (int i = 0; i < 9; ++i) {
    const double x = (i % 3 - 1) * 176.0;
    const double y = (1 - i / 3) * 176.0;
    GameObject& tile = theme::Place(grid, "Tile", {x, y}, {164.0, 164.0});
    theme::Fill(tile, (i % 2 == 0) ? board_look::kSlotLight : board_look::kSlotDark, 26.0).SetRaycastTarget(false);
    Emoji(theme::Place(tile, "Icon", {0.0, 0.0}, {112.0, 112.0}), tiles[i]);
  }

  GameObject& title = theme::Place(canvas, "Title", {0.0, 600.0}, {1000.0, 200.0});
  platform::Text& titleText = theme::AddText(title, "Lumidell", theme::TextStyle::Title);
  titleText.SetFontSize(132.0);
  titleText.SetColor(theme::colors::kRibbonEdge);
  GameObject& subtitle = theme::Place(canvas, "Subtitle", {0.0, 470.0}, {1000.0, 90.0});
  theme::AddText(subtitle, "Merge, make and furnish your home", theme::TextStyle::Body)
      .SetColor(theme::colors::kInkSoft);

  auto& controller = canvas.AddComponent<LoginController>();
  platform::Button& play =
      theme::MakeButton(canvas, "btnTitlePlay", {0.0, -460.0}, {520.0, 150.0}, "Play", theme::ButtonStyle::Primary);
  play.onClick.Add(controller, [&controller] { controller.OnBtnPlayClick(); });
}

// --- home screen -----------------------------------------------------------------------------

void HomeScreenController::Start() {
  mainPlug_ = world().parts().Plug<IMainDisplay>(*this);
  boardPlug_ = world().parts().Plug<IBoardDisplay>(*this);
  SetTextEnergy();
  SetTextGold();
  SetTextGem();
  UpdateEXP(false);
  UpdateTextEnergyCountTime(false, "");
}

void HomeScreenController::OnBtnPlayClick() {
  GamePlayController* mainBoard = board.get();
  DataController* data = DataController::Instance(world());
  if (!mainBoard || !data) return;
  if (GameObject* menu = mainMenu.get()) menu->SetActive(false);
  if (DecoController* deco = DecoController::Instance(world())) deco->ActiveRoom(false);
  GameData& game = data->GetGameData();
  mainBoard->InitInGameData(game.IIDOnBoard, game.ListItemInQueue, game.IIDInInventory, game.CurrentUnlockItemLevel,
                            game.ListInitItemIDs);
  mainBoard->InitGameBoard();
}

void HomeScreenController::OnBtnBack2DecorClick() {
  if (DecoController* deco = DecoController::Instance(world())) deco->ActiveRoom(true);
  if (GamePlayController* mainBoard = board.get()) mainBoard->HideGameBoard();
  if (GameObject* menu = mainMenu.get()) menu->SetActive(true);
}

void HomeScreenController::Pulse(GameObject* counterIcon) {
  platform::TweenManager* tweens = platform::TweenManager::Of(world());
  if (!tweens || !counterIcon) return;
  tweens->Kill(*counterIcon);
  counterIcon->SetLocalScale({1.0, 1.0, 1.0});
  tweens->DOPunchScale(*counterIcon, {0.18, 0.18, 0.0}, 0.3, 6);
}

void HomeScreenController::SetTextEnergy() {
  const DataController* data = DataController::Instance(world());
  if (platform::Text* text = txtEnergy.get(); text && data) text->SetText(std::to_string(data->Energy()));
  Pulse(goEnergy.get());
}

void HomeScreenController::SetTextGold() {
  const DataController* data = DataController::Instance(world());
  if (platform::Text* text = txtGold.get(); text && data) text->SetText(std::to_string(data->Gold()));
  Pulse(goCoin.get());
}

void HomeScreenController::SetTextGem() {
  const DataController* data = DataController::Instance(world());
  if (platform::Text* text = txtGem.get(); text && data) text->SetText(std::to_string(data->Gem()));
  Pulse(goGem.get());
}

void HomeScreenController::UpdateEXP(bool playSound) {
  const DataController* data = DataController::Instance(world());
  if (!data) return;
  if (platform::Text* text = txtLevel.get()) text->SetText(std::to_string(data->Level()));
  const PlayerLevelData* row = data->GetPlayerLevelData(data->Level());
  double share = 0.0;
  if (row && row->Exp > 0) share = std::clamp(static_cast<double>(data->EXP()) / row->Exp, 0.0, 1.0);
  if (platform::Image* bar = imgProgressBar.get()) {
    GameObject& go = bar->gameObject();
    go.SetSizeDelta({std::max(progressBarWidth * share, 1.0), go.sizeDelta().y});
    go.SetAnchoredPosition({-progressBarWidth / 2.0 + progressBarWidth * share / 2.0 + 34.0, go.anchoredPosition().y});
  }
  if (playSound && data->CanLevelUp()) {
    if (AudioController* audio = AudioController::Instance(world())) audio->PlaySoundGamePlay("sfx_lv_up_available");
  }
  Pulse(goExp.get());
}

void HomeScreenController::UpdateTextEnergyCountTime(bool active, const std::string& text) {
  platform::Text* countdown = txtEnergyCountTime.get();
  if (!countdown) return;
  if (countdown->gameObject().activeSelf() != active) countdown->gameObject().SetActive(active);
  if (active) countdown->SetText(text);
}

void HomeScreenController::Refresh(Counter counter) {
  switch (counter) {
    case Counter::Gold:
      SetTextGold();
      break;
    case Counter::Gem:
      SetTextGem();
      break;
    case Counter::Energy:
      SetTextEnergy();
      break;
    case Counter::Exp:
      UpdateEXP(true);
      break;
  }
}

void HomeScreenController::Fly(Counter counter, int value, GameObject& from, bool ajustSpawnPos) {
  GameObject* target = nullptr;
  const char* emoji = kCoinEmoji;
  switch (counter) {
    case Counter::Gold:
      target = goCoin.get();
      break;
    case Counter::Gem:
      target = goGem.get();
      emoji = kGemEmoji;
      break;
    case Counter::Energy:
      target = goEnergy.get();
      emoji = kEnergyEmoji;
      break;
    case Counter::Exp:
      target = goExp.get();
      emoji = kLevelEmoji;
      break;
  }
  auto* pool = hollern::tools::Singleton<hollern::tools::SmartPool>::Instance(world());
  const ResourceHelper* catalogue = hollern::tools::Singleton<ResourceHelper>::Instance(world());
  GameObject* layer = flyLayer.get();
  auto* random = world().services().Get<platform::IRandom>();
  if (!target || !pool || !catalogue || !catalogue->pfFlyItem || !layer) {
    Refresh(counter);
    return;
  }
  const int icons = value < 8 ? std::max(value, 1) : (random ? random->Range(5, 9) : 6);
  const Vec3 origin = from.position();
  platform::WeakRef<HomeScreenController> self(*this);
  for (int i = 0; i < icons; ++i) {
    GameObject* icon = pool->Spawn(catalogue->pfFlyItem, *layer);
    if (!icon) break;
    double dx = 0.0;
    double dy = 0.0;
    if (ajustSpawnPos && value != 1 && random) {
      dx = random->Range(-70.0f, 70.0f);
      dy = random->Range(-70.0f, 70.0f);
    }
    icon->SetPosition({origin.x + dx, origin.y + dy, 0.0});
    if (auto* display = icon->GetComponent<DisplayItem>(); display && display->image) display->image->SetEmoji(emoji);
    if (auto* fly = icon->GetComponent<DropItemFly>()) {
      fly->DOMove(*target, 1.0f, [self, counter] {
        HomeScreenController* screen = self.get();
        if (!screen) return;
        screen->Refresh(counter);
        if (AudioController* audio = AudioController::Instance(screen->world())) audio->PlaySoundGamePlay("sfx_gem_get");
      });
    }
  }
}

void HomeScreenController::SpawnRewardCoin(int value, GameObject& from, bool ajustSpawnPos) {
  if (DataController* data = DataController::Instance(world())) data->AddGold(value, false);
  Fly(Counter::Gold, value, from, ajustSpawnPos);
}

void HomeScreenController::SpawnRewardGem(int value, GameObject& from, bool ajustSpawnPos) {
  if (DataController* data = DataController::Instance(world())) data->AddGem(value, false);
  Fly(Counter::Gem, value, from, ajustSpawnPos);
}

void HomeScreenController::SpawnRewardEnergy(int value, GameObject& from, bool ajustSpawnPos) {
  if (DataController* data = DataController::Instance(world())) data->AddEnergy(value, false);
  Fly(Counter::Energy, value, from, ajustSpawnPos);
}

void HomeScreenController::SpawnRewardEXP(int value, GameObject& from, bool ajustSpawnPos) {
  if (DataController* data = DataController::Instance(world())) data->AddEXP(value, false);
  Fly(Counter::Exp, value, from, ajustSpawnPos);
}

// The display port's side of the same payments, for callers that hold a const spawn point.
void HomeScreenController::SpawnRewardCoin(int value, const GameObject& from, bool ajustSpawnPos) {
  SpawnRewardCoin(value, const_cast<GameObject&>(from), ajustSpawnPos);
}
void HomeScreenController::SpawnRewardGem(int value, const GameObject& from, bool ajustSpawnPos) {
  SpawnRewardGem(value, const_cast<GameObject&>(from), ajustSpawnPos);
}
void HomeScreenController::SpawnRewardEnergy(int value, const GameObject& from, bool ajustSpawnPos) {
  SpawnRewardEnergy(value, const_cast<GameObject&>(from), ajustSpawnPos);
}
void HomeScreenController::SpawnRewardEXP(int value, const GameObject& from, bool ajustSpawnPos) {
  SpawnRewardEXP(value, const_cast<GameObject&>(from), ajustSpawnPos);
}

platform::Status HomeScreenController::SpawnReward(const std::string& rewardID, const GameObject&, bool) {
  // Reward lists arrive with the panels that pay them, which bring the full display.
  Log::Warning("The home screen pays no reward lists yet; \"" + rewardID + "\" was not granted");
  return platform::Error{"the home screen pays no reward lists yet"};
}

void BuildGamePlayScene(platform::Scene& scene, const HomeSceneServices& services) {
  platform::World& world = scene.world();
  DataController* data = DataController::Instance(world);
  GlobalTimer* clock = GlobalTimer::Instance(world);

  auto& catalogue = world.CreateGameObject("ResourceHelper")
                        .AddComponent<ResourceHelper>(ResourceHelperServices{
                            .isDoneTask = [world = &world](std::string_view TaskID) {
                              const DataController* loaded = DataController::Instance(*world);
                              return loaded && loaded->IsDoneTask(TaskID);
                            },
                        });
  board_look::Install(catalogue);
  auto& pool = world.CreateGameObject("SmartPool").AddComponent<hollern::tools::SmartPool>();

  GameObject& canvas = platform::CreateCanvasRoot(world, "Canvas");

  // The board view, hidden until the play button opens it.
  GameObject& view = theme::Stretch(canvas, "goGamePlay");
  GameObject& backdrop = theme::Stretch(view, "Backdrop");
  theme::Fill(backdrop, kBoardBack).SetRaycastTarget(false);

  GamePlayController* mainBoard = nullptr;
  if (data && clock) {
    mainBoard = &canvas.CreateChild("GamePlayController")
                     .AddComponent<GamePlayController>(BoardServices{*data, *clock, services.random, services.guids,
                                                                     catalogue, pool, services.taskPanel,
                                                                     services.tutorial, AudioController::Instance(world)});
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
  // The task panel opens from here once it exists.
  GameObject& task = theme::Place(view, "goBtnTask", {-200.0, 690.0}, {130.0, 130.0});
  theme::Fill(task, theme::colors::kSecondary, 70.0).SetRaycastTarget(false);
  Emoji(theme::Place(task, "Icon", {0.0, 0.0}, {90.0, 90.0}), "\xF0\x9F\x93\x8B");  // clipboard
  task.SetActive(false);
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

  // The top bar with the counters, shown over the rooms and over the board.
  GameObject& top = theme::Place(canvas, "TopMenu", {0.0, 860.0}, {1040.0, 120.0});
  auto& screen = canvas.AddComponent<HomeScreenController>();
  const CounterParts level = BuildCounter(top, "Level", -390.0, kLevelEmoji, "goExp", "txtLevel");
  const CounterParts energy = BuildCounter(top, "Energy", -130.0, kEnergyEmoji, "goEnergy", "txtEnergy");
  const CounterParts gold = BuildCounter(top, "Coin", 130.0, kCoinEmoji, "goCoin", "txtGold");
  const CounterParts gem = BuildCounter(top, "Gem", 390.0, kGemEmoji, "goGem", "txtGem");
  // The level's progress bar under its number.
  GameObject* levelPill = top.Find("Level");
  GameObject& well = theme::Place(*levelPill, "BarWell", {34.0, -26.0}, {kBarWidth, 16.0});
  theme::Fill(well, theme::colors::kFrame.WithAlpha(0.35f), 8.0).SetRaycastTarget(false);
  GameObject& bar = theme::Place(*levelPill, "imgProgressBar", {34.0, -26.0}, {kBarWidth, 16.0});
  platform::Image& barImage = theme::Fill(bar, theme::colors::kPrimary, 8.0);
  barImage.SetRaycastTarget(false);
  level.value->gameObject().SetAnchoredPosition({34.0, 12.0});
  level.value->gameObject().SetSizeDelta({kBarWidth, 56.0});
  GameObject* energyPill = top.Find("Energy");
  GameObject& countdown = theme::Place(*energyPill, "txtEnergyCountTime", {30.0, -70.0}, {180.0, 40.0});
  platform::Text& countdownText = theme::AddText(countdown, "", theme::TextStyle::Caption);
  countdownText.SetColor(theme::colors::kInk);

  GameObject& menu = theme::Place(canvas, "MainMenu", {0.0, -760.0}, {1080.0, 240.0});
  platform::Button& play =
      theme::MakeButton(menu, "goBtnPlay", {0.0, 0.0}, {520.0, 160.0}, "Play", theme::ButtonStyle::Primary);

  GameObject& flyLayer = theme::Stretch(canvas, "FlyLayer");
  auto& flyCanvas = flyLayer.AddComponent<platform::Canvas>();
  flyCanvas.SetOverrideSorting(true);
  flyCanvas.SetSortingOrder(30);

  screen.txtEnergy = *energy.value;
  screen.txtEnergyCountTime = countdownText;
  screen.txtLevel = *level.value;
  screen.txtGold = *gold.value;
  screen.txtGem = *gem.value;
  screen.goExp = *level.icon;
  screen.goEnergy = *energy.icon;
  screen.goCoin = *gold.icon;
  screen.goGem = *gem.icon;
  screen.tfInQueue = queue;
  screen.imgProgressBar = barImage;
  screen.progressBarWidth = kBarWidth;
  screen.goBtnPlay = play.gameObject();
  screen.mainMenu = menu;
  screen.flyLayer = flyLayer;
  if (mainBoard) screen.board = *mainBoard;
  play.onClick.Add(screen, [&screen] { screen.OnBtnPlayClick(); });
  back.onClick.Add(screen, [&screen] { screen.OnBtnBack2DecorClick(); });
  view.SetActive(false);
}

}  // namespace lumidell::shell
