// The account panels on a headless scene: the log-in dialog answers once, the gift-code panel
// grants a reply once and only what the catalogue knows, ignores answers after it has gone, and
// shows refusals; the progress chooser unlocks on a choice.

#include <gtest/gtest.h>

#include "core/app/resource_helper.h"
#include "core/data/data_controller.h"
#include "core/services/api_controller.h"
#include "core/services/log_server_link.h"
#include "platform/base/guid.h"
#include "platform/engine/game_object.h"
#include "platform/engine/main_loop.h"
#include "platform/engine/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "shell/panels/account_panels.h"
#include "tests/core/core_fakes.h"
#include "tests/testkit/fake_http_client.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell::shell {
namespace {

// The address given to link plus the path of the gift-code check. The fake client finds its
// prepared reply under this full address, so the two must agree.
constexpr const char* kGiftUrl = "https://log.test/api/giftcodev2/check";

// A headless scene with the services and controllers the panels work with. Tests put replies into
// http, let time pass with Run, and read the result from data or from rig.preferences.
struct Scene {
  Scene() : rig(dir.path()), world(clock), link(http, "https://log.test") {
    // Both services are in place before the first component is created, and the destructor takes
    // them out while rig, which owns them, still exists.
    world.services().Set<platform::IPreferences>(&rig.preferences);
    world.services().Set<platform::IGuidSource>(&rig.guids);
    data = &world.CreateGameObject("DataController").AddComponent<DataController>(dir.path(), rig.Services());
    world.CreateGameObject("APIController")
        .AddComponent<APIController>(APIControllerSettings{"6c756d6964656c6c67616d65"}, APIControllerServices{link});
    world.CreateGameObject("ResourceHelper").AddComponent<ResourceHelper>(ResourceHelperServices{});
    canvas = &platform::CreateCanvasRoot(world, "Canvas");
    // Two steps of 0.05 seconds give the new components their first frames before the data is
    // loaded.
    Run(0.1);
    data->LoadData();
    // The catalogue entry that lets 1_1_3 be granted in the reply table. It is added after
    // LoadData, on top of whatever loading put into the list.
    auto known = std::make_shared<ItemDataBase>();
    known->ID = "1_1_3";
    data->ItemDataBases.push_back(known);
  }
  ~Scene() {
    world.services().Remove<platform::IPreferences>();
    world.services().Remove<platform::IGuidSource>();
  }
  // The loop object is new on each call, but time and scene state live in clock and world, so
  // successive calls carry on from one another.
  void Run(double seconds) { platform::MainLoop(world, clock, 0.05).RunFor(seconds); }

  testkit::TempDir dir;
  testing::DataControllerRig rig;
  platform::ManualClock clock;
  platform::World world;
  testkit::FakeHttpClient http;
  HttpLogServerLink link;
  DataController* data = nullptr;
  platform::GameObject* canvas = nullptr;
};

// Three questions are asked and answers must grow by one for each: once by confirming, once by
// closing and once by destroying the dialog. An empty optional means closed without credentials.
TEST(LoginDialogTest, AnswersOncePerQuestion) {
  Scene s;
  LoginDialog& dialog = BuildLoginDialog(*s.canvas);
  s.Run(0.1);
  EXPECT_FALSE(dialog.gameObject().activeSelf());
  std::vector<std::optional<LoginCredentials>> answers;
  dialog.AskCredentials([&](std::optional<LoginCredentials> c) { answers.push_back(std::move(c)); });
  EXPECT_TRUE(dialog.gameObject().activeSelf());

  dialog.loginNameInput->SetText("ana");
  // A name alone is not enough: the question stays open and the hint explains why, so the next
  // confirm can still answer it.
  dialog.OnClickConfirm();
  EXPECT_TRUE(answers.empty()) << "no password yet";
  EXPECT_FALSE(dialog.hint->text().empty());
  dialog.loginPasswordInput->SetText("pw");
  dialog.OnClickConfirm();
  // The first answer used up the question, so this second confirm and the close after it must add
  // nothing to answers.
  dialog.OnClickConfirm();
  dialog.OnClickClose();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0]->name, "ana");
  EXPECT_EQ(answers[0]->password, "pw");
  EXPECT_TRUE(dialog.loginPasswordInput->text().empty()) << "the password does not stay in the field";

  dialog.AskCredentials([&](std::optional<LoginCredentials> c) { answers.push_back(std::move(c)); });
  dialog.OnClickClose();
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_FALSE(answers[1].has_value());
  EXPECT_EQ(dialog.loginNameInput->text(), "ana") << "the name stays for the next time";

  // Gone with its scene while asking: the question is answered as closed.
  dialog.AskCredentials([&](std::optional<LoginCredentials> c) { answers.push_back(std::move(c)); });
  s.world.Destroy(dialog.gameObject());
  s.Run(0.1);
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_FALSE(answers[2].has_value());
}

// The prompt opens on the scene's account screens, whose dialog is what the cloud layer asks.
TEST(AccountScreensTest, TheDialogIsPluggedAndThePromptOpensOverIt) {
  Scene s;
  EXPECT_FALSE(OpenLoginPrompt(s.world)) << "nothing to open it on yet";
  platform::GameObject& screens = BuildAccountScreens(s.world);
  s.Run(0.1);
  // The true extends the search to inactive objects, which is needed because the dialog stays
  // hidden until it is asked.
  auto* dialog = screens.GetComponentInChildren<LoginDialog>(true);
  ASSERT_NE(dialog, nullptr);
  // The comparison is by address: the registered part has to be this very dialog and not a second
  // one.
  EXPECT_EQ(s.world.parts().Get<ILoginPrompt>(), dialog);
  EXPECT_EQ(s.world.parts().Get<IAccountChooser>(), screens.GetComponent<AccountAlertSpawner>());

  ASSERT_TRUE(OpenLoginPrompt(s.world));
  s.Run(0.5);
  platform::GameObject* prompt = s.world.FindActiveObject("SocialLogin");
  ASSERT_NE(prompt, nullptr);
  EXPECT_TRUE(prompt->IsChildOf(screens));
  EXPECT_NE(s.world.FindActiveObject("btnLogIn"), nullptr);
}

// Gold, gems and energy start at 100, and each row gives their values afterwards. Gems 20 make
// 120; 20_4_3 adds 8 coins and 22_4_2 adds 6 energy. The long list holds twelve entries of one
// gem, and just ten count, giving 110. Unknown keys and the amounts 999999 and -5 change nothing.
TEST(GiftCodePanelTest, ReplyTable) {
  struct Case {
    const char* what;
    std::string body;
    int gold, gems, energy;
    // Counts queue entries, not pieces: 1_1_3 with the value 5 makes one entry.
    std::size_t queued;
    // No value means that the code is granted and the panel has to remove itself.
    std::optional<std::string> failure;
  } cases[] = {
      {"gems by value and one known item",
       R"({"code":0,"result":{"gift":[{"Key":"35_4_1","Value":"20"},{"Key":"1_1_3","Value":"5"}]}})", 100, 120, 100, 1,
       std::nullopt},
      {"coins and energy by their level's table",
       R"({"code":0,"result":{"gift":[{"Key":"20_4_3","Value":"1"},{"Key":"22_4_2","Value":"1"}]}})", 108, 100, 106, 0,
       std::nullopt},
      {"what the catalogue does not know is skipped",
       R"({"code":0,"result":{"gift":[{"Key":"99_1_1","Value":"1"},{"Key":"20_4_99","Value":"1"},{"Key":"35_4_1","Value":"999999"},{"Key":"35_4_1","Value":"-5"},{"Key":"x","Value":"1"}]}})",
       100, 100, 100, 0, std::nullopt},
      {"nothing in it", R"({"code":0,"result":{"gift":[]}})", 100, 100, 100, 0, std::nullopt},
      {"only the first ten entries of a longer list",
       R"({"code":0,"result":{"gift":[)"
       R"({"Key":"35_4_1","Value":"1"},{"Key":"35_4_1","Value":"1"},{"Key":"35_4_1","Value":"1"},)"
       R"({"Key":"35_4_1","Value":"1"},{"Key":"35_4_1","Value":"1"},{"Key":"35_4_1","Value":"1"},)"
       R"({"Key":"35_4_1","Value":"1"},{"Key":"35_4_1","Value":"1"},{"Key":"35_4_1","Value":"1"},)"
       R"({"Key":"35_4_1","Value":"1"},{"Key":"35_4_1","Value":"1"},{"Key":"35_4_1","Value":"1"}]}})",
       100, 110, 100, 0, std::nullopt},
      {"refused", R"({"code":3,"result":{"message":"Code expired"}})", 100, 100, 100, 0, "Code expired"},
  };
  for (const Case& c : cases) {
    // A new scene for each row, since the expected totals assume an untouched record.
    Scene s;
    s.http.replies[kGiftUrl] = {.body = c.body};
    GiftCodePanelController& panel = BuildGiftCodePanel(*s.canvas);
    // A grant destroys the panel and leaves the plain reference dangling, so after Run the weak
    // reference is asked first whether the panel may still be touched.
    platform::WeakRef<GiftCodePanelController> alive(panel);
    std::vector<KeyValue> granted;
    panel.onGranted = [&](const std::vector<KeyValue>& list) { granted = list; };
    s.Run(0.1);
    panel.giftCodeInput->SetText("WELCOME");
    panel.OnClickRewardBtn();
    // Both presses come before the reply. Granting twice would show in the first row as 140 gems
    // instead of 120.
    panel.OnClickRewardBtn();  // a double press
    s.Run(0.3);
    const GameData& record = s.data->GetGameData();
    EXPECT_EQ(record.Gold, c.gold) << c.what;
    EXPECT_EQ(record.Gem, c.gems) << c.what;
    EXPECT_EQ(record.Energy, c.energy) << c.what;
    EXPECT_EQ(record.ListItemInQueue.size(), c.queued) << c.what;
    if (c.failure) {
      ASSERT_NE(alive.get(), nullptr) << c.what;
      EXPECT_EQ(panel.failureText->text(), *c.failure);
      EXPECT_TRUE(panel.sendFailurePanel->activeSelf());
      EXPECT_FALSE(panel.sendGiftCodePanel->activeSelf());
      // Retry swaps back to the entry view and keeps the typed code, so a small mistake can be
      // corrected.
      panel.OnClickRetryBtn();
      EXPECT_TRUE(panel.sendGiftCodePanel->activeSelf());
      EXPECT_EQ(panel.giftCodeInput->text(), "WELCOME") << "the code stays typed";
    } else {
      EXPECT_EQ(alive.get(), nullptr) << "a granted code removes the panel: " << c.what;
    }
  }
}

// The panel goes in two ways while its request is still open: destroyed with its object, and
// closed by the user. The prepared reply would raise the gems from 100 to 120 if it were still
// handled.
TEST(GiftCodePanelTest, AnAnswerAfterThePanelWentDoesNothing) {
  Scene s;
  s.http.replies[kGiftUrl] = {.body = R"({"code":0,"result":{"gift":[{"Key":"35_4_1","Value":"20"}]}})"};
  GiftCodePanelController& panel = BuildGiftCodePanel(*s.canvas);
  s.Run(0.1);
  panel.OnClickRewardBtn();
  // Immediate, so the panel is already gone when Run lets the reply arrive.
  s.world.DestroyImmediate(panel.gameObject());
  s.Run(0.3);
  EXPECT_EQ(s.data->GetGameData().Gem, 100);

  GiftCodePanelController& closed = BuildGiftCodePanel(*s.canvas);
  s.Run(0.1);
  closed.OnClickRewardBtn();
  closed.OnClickClose();
  s.Run(0.3);
  EXPECT_EQ(s.data->GetGameData().Gem, 100) << "closing is going";
}

// Walks through the lock: without a choice Continue does nothing, after a choice it stores
// LOGIN_TYPE 1, and closing a second alert stores 2.
TEST(AccountAlertTest, ContinueUnlocksOnAChoiceAndRecordsIt) {
  Scene s;
  AccountAlert& alert = BuildAccountAlert(*s.canvas);
  GameData local, remote;
  local.Gold = 10;
  remote.Gold = 20;
  remote.Level = 7;
  alert.Init(local, remote);
  s.Run(0.1);
  EXPECT_EQ(alert.localGold->text(), "10");
  EXPECT_EQ(alert.remoteLevel->text(), "7");
  EXPECT_FALSE(alert.continueBtn->interactable());
  alert.OnClickContinue();
  // Looks for the key and not for a number, which shows that the locked button wrote nothing.
  EXPECT_FALSE(s.rig.preferences.HasKey("LOGIN_TYPE")) << "locked";
  // Index 1 is the remote save, and Continue stores the same number.
  alert.toogles[1]->SetIsOn(true);
  EXPECT_TRUE(alert.continueBtn->interactable());
  alert.OnClickContinue();
  EXPECT_EQ(s.rig.preferences.GetInt("LOGIN_TYPE"), 1);

  // The earlier 1 is still stored when this alert opens, so reading 2 afterwards shows that
  // closing wrote it.
  AccountAlert& second = BuildAccountAlert(*s.canvas);
  s.Run(0.1);
  second.OnClickClose();
  EXPECT_EQ(s.rig.preferences.GetInt("LOGIN_TYPE"), 2);
}

}  // namespace
}  // namespace lumidell::shell
