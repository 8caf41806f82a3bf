// The settings panel and what it opens, on a headless scene: the sound switches through the
// audio controller, the rating flow (what is stored, what opens, whether the prompt comes back),
// the feedback mail with hostile ids, the account row and the gift code opened from the settings
// (paid and saved once).

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/app/audio_controller.h"
#include "core/app/resource_helper.h"
#include "core/data/data_controller.h"
#include "core/data/save_file.h"
#include "core/services/database_controller.h"
#include "platform/audio/recording_audio_backend.h"
#include "platform/audio/world_audio.h"
#include "platform/base/device_info.h"
#include "platform/base/guid.h"
#include "platform/base/url_opener.h"
#include "platform/engine/game_object.h"
#include "platform/engine/main_loop.h"
#include "platform/engine/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/toggle.h"
#include "shell/panels/account_panels.h"
#include "shell/panels/feedback_mail.h"
#include "shell/panels/language_panel_port.h"
#include "shell/panels/settings_panel.h"
#include "tests/core/core_fakes.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell::shell {
namespace {

using platform::AudioCall;
using platform::GameObject;

// The fields of a mail link as a mail program reads them: the address, then name=value pairs
// split at "&", each value percent-decoded.
struct ParsedMail {
  std::string address;
  std::map<std::string, std::string> fields;
  std::size_t fieldCount = 0;
  bool hasFragment = false;
};

// Turns each percent escape into its byte: "%20" becomes a space, and the extra step of two skips
// the digits. A percent sign with fewer than two characters after it is copied as it stands. Other
// escapes must be hexadecimal, as stoi throws when it finds no digit.
std::string Decode(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Expects a link that begins with "mailto:", whose length is cut off without a check. The text is
// split at its separators before anything is decoded, so an escaped "&" or "=" stays part of its
// value, while a bare one starts a new field or ends a name.
ParsedMail Parse(const std::string& link) {
  ParsedMail mail;
  std::string rest = link.substr(std::string("mailto:").size());
  mail.hasFragment = rest.find('#') != std::string::npos;
  const std::size_t query = rest.find('?');
  mail.address = Decode(rest.substr(0, query));
  if (query == std::string::npos) return mail;
  std::string fields = rest.substr(query + 1);
  std::size_t start = 0;
  while (start <= fields.size()) {
    // At the last field find returns npos, which min turns into the text's length; start then
    // passes the end and the loop stops. For "a=1&b=2" start goes 0, 4, 8.
    const std::size_t end = std::min(fields.find('&', start), fields.size());
    const std::string pair = fields.substr(start, end - start);
    const std::size_t eq = pair.find('=');
    mail.fields[pair.substr(0, eq)] = eq == std::string::npos ? "" : Decode(pair.substr(eq + 1));
    // Counted apart from the map, where a repeated name would overwrite the earlier entry and hide
    // that the link held an extra field.
    ++mail.fieldCount;
    start = end + 1;
  }
  return mail;
}

TEST(FeedbackMailTest, EveryFieldStaysInItsPlaceWhateverItHolds) {
  // Holds the characters that have a meaning in a link, text that looks like further mail fields,
  // a line break and a letter of two UTF-8 bytes.
  const std::string hostile = "a&cc=x@evil?bcc=y#z %\n\xC3\xA9";
  struct Case {
    const char* field;
    FeedbackMailFields fields;
  };
  const FeedbackMailFields plain{"feedback@lumidell.example", "user1", "dev1", "Test PC", "1.2.3", "Hello"};
  std::vector<Case> cases{{"none", plain}};
  for (const char* field : {"userId", "deviceId", "model", "appVersion", "body"}) {
    // One field is replaced at a time, so a failure names the field that broke out. The
    // conditional below yields the chosen member itself rather than a copy, which is why it can be
    // assigned to; a name it does not list would land in body.
    FeedbackMailFields f = plain;
    const std::string name = field;
    (name == "userId"       ? f.userId
     : name == "deviceId"   ? f.deviceId
     : name == "model"      ? f.model
     : name == "appVersion" ? f.appVersion
                            : f.body) = hostile;
    cases.push_back({field, f});
  }
  FeedbackMailFields all{"feedback@lumidell.example", hostile, hostile, hostile, hostile, hostile};
  cases.push_back({"all", all});

  for (const Case& c : cases) {
    const std::string link = FeedbackMailLink(c.fields);
    SCOPED_TRACE(c.field);
    EXPECT_TRUE(platform::IsOpenableLink(link)) << link;
    const ParsedMail mail = Parse(link);
    EXPECT_FALSE(mail.hasFragment) << link;
    EXPECT_EQ(mail.address, "feedback@lumidell.example");
    // Subject and body make two. An "&cc=" left unescaped in any value would be counted as a
    // third.
    EXPECT_EQ(mail.fieldCount, 2u) << link;
    EXPECT_EQ(mail.fields.at("subject"), "Lumidell Feedback_id_" + c.fields.userId + "___" + c.fields.deviceId + "___" +
                                             c.fields.model + "___" + c.fields.appVersion);
    EXPECT_EQ(mail.fields.at("body"), c.fields.body);
  }
  // Fixes the exact text as well, since the parser above would also accept other spellings: spaces
  // become %20, while underscores and dots stay as they are.
  EXPECT_EQ(
      FeedbackMailLink(plain),
      "mailto:feedback@lumidell.example?subject=Lumidell%20Feedback_id_user1___dev1___Test%20PC___1.2.3&body=Hello");
}

class RecordingLanguages final : public ILanguagePanelOpener {
 public:
  void OpenLanguagePanel(GameObject& parent) override { parents.push_back(&parent); }
  std::vector<GameObject*> parents;
};

// Builds the whole setting for one test. Members are constructed in the order they are declared,
// not in that of the initializer list: the folder comes before the rig that takes its path, the
// clock before the world, and the world and the audio backend before the WorldAudio that joins
// them. Moving a declaration can hand a constructor an object that does not exist yet.
struct Scene {
  Scene() : rig(dir.path()), world(clock), worldAudio(world, audio) {
    // The world is given pointers into the rig, set before the controllers are created so that
    // they can find the services from the start.
    world.services().Set<platform::IPreferences>(&rig.preferences);
    world.services().Set<platform::IGuidSource>(&rig.guids);
    world.CreateGameObject("AudioController").AddComponent<AudioController>(rig.preferences);
    data = &world.CreateGameObject("DataController").AddComponent<DataController>(dir.path(), rig.Services());
    world.CreateGameObject("ResourceHelper").AddComponent<ResourceHelper>(ResourceHelperServices{});
    canvas = &platform::CreateCanvasRoot(world, "Canvas");
    // Two frames of 0.05 seconds let the new components start before the save is loaded.
    Run(0.1);
    data->LoadData();
    // Set after the load, so that loading cannot replace it. The id holds link separators on
    // purpose, and the feedback test expects it unchanged in the mail's subject.
    data->GetGameData().userID = "u&1?x#y";
    settings = &BuildSettingPanel(*canvas, SettingServices{.opener = &opener, .device = &device});
    // The callback keeps the address of this Scene, so a Scene must stay where it was built and
    // not be copied or moved.
    settings->showGift = [this](const std::vector<KeyValue>& list) { shownGifts.push_back(list); };
    Run(0.1);
  }
  // Runs before any member is destroyed, so the world lets go of the rig's services while both
  // still exist.
  ~Scene() {
    world.services().Remove<platform::IPreferences>();
    world.services().Remove<platform::IGuidSource>();
  }
  // Makes a new loop on the shared clock for each call, so time carries on from one call to the
  // next; 0.5 seconds is ten frames.
  void Run(double seconds) { platform::MainLoop(world, clock, 0.05).RunFor(seconds); }
  GameObject* Active(const std::string& name) const { return world.FindActiveObject(name); }
  // Null means none or more than one, so a non-null result proves there is exactly one. Objects
  // already on their way out are not counted, which lets a test look for a panel's successor right
  // after it closes.
  template <typename T>
  T* Only() const {
    auto found = world.FindObjectsOfType<T>();
    std::erase_if(found, [](T* t) { return t->isBeingDestroyed(); });
    return found.size() == 1 ? found.front() : nullptr;
  }
  int Count(AudioCall::Kind kind) const {
    return static_cast<int>(std::count_if(audio.calls().begin(), audio.calls().end(),
                                          [kind](const AudioCall& call) { return call.kind == kind; }));
  }

  testkit::TempDir dir;
  testing::DataControllerRig rig;
  platform::ManualClock clock;
  platform::World world;
  platform::RecordingAudioBackend audio;
  platform::WorldAudio worldAudio;
  platform::RecordingUrlOpener opener;
  platform::FakeDeviceInfo device{"0123456789abcdef0123456789abcdef", "Model #7 & co?", "Linux", "1.0.0"};
  DataController* data = nullptr;
  GameObject* canvas = nullptr;
  SettingPanelController* settings = nullptr;
  std::vector<std::vector<KeyValue>> shownGifts;
};

TEST(SettingPanelTest, TheSoundSwitchesActAtOnceThroughTheAudioController) {
  Scene s;
  s.settings->Init();
  s.Run(0.5);
  ASSERT_TRUE(s.settings->IsOpen());
  EXPECT_TRUE(s.settings->musicSliderOn->activeSelf());
  EXPECT_FALSE(s.settings->musicSliderOff->activeSelf());
  EXPECT_TRUE(s.settings->sfxSliderOn->activeSelf());

  // Forgets the calls made while the scene was set up, so the count below covers the switch alone.
  s.audio.Clear();
  s.settings->OnMusicSlideValueChanged();
  // The default of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(s.rig.preferences.GetInt(AudioController::kMusicKey, -1), 0);
  EXPECT_EQ(s.Count(AudioCall::Kind::StopMusic), 1);
  EXPECT_FALSE(s.audio.isMusicPlaying());
  EXPECT_TRUE(s.settings->musicSliderOff->activeSelf());
  EXPECT_FALSE(s.settings->musicSliderOn->activeSelf());

  s.settings->OnSfxSlideValueChanged();
  EXPECT_EQ(s.rig.preferences.GetInt(AudioController::kSfxKey, -1), 0);
  s.audio.Clear();
  // Asked for through the controller, as the game's own sounds would be: the request must stop
  // there and not reach the backend.
  AudioController::Instance(s.world)->PlaySfx("sfx_button");
  EXPECT_TRUE(s.audio.effects().empty()) << "effects are off";
  EXPECT_TRUE(s.settings->sfxSliderOff->activeSelf());

  // Opened again while it closes, it stays open.
  s.settings->OnClickClose();
  s.settings->Init();
  s.Run(0.5);
  EXPECT_TRUE(s.settings->IsOpen());
  // Closed and opened again, the switches show what is stored.
  s.settings->OnClickClose();
  s.Run(0.5);
  EXPECT_FALSE(s.settings->IsOpen());
  s.settings->Init();
  s.Run(0.5);
  EXPECT_TRUE(s.settings->musicSliderOff->activeSelf());
  EXPECT_TRUE(s.settings->sfxSliderOff->activeSelf());
  s.audio.Clear();
  s.settings->OnMusicSlideValueChanged();
  EXPECT_EQ(s.rig.preferences.GetInt(AudioController::kMusicKey, -1), 1);
  EXPECT_EQ(s.Count(AudioCall::Kind::PlayMusic), 1);
  EXPECT_TRUE(s.settings->musicSliderOn->activeSelf());
}

// Tapping stars and then Continue stores the number, and 5 opens the store while 1 to 4 open the
// feedback panel. Closing stores nothing even after a tap on 2. The direct four-star answer opens
// feedback without storing a rating, unlike tapping 4 and continuing.
TEST(RateUsTest, WhatEachAnswerStoresAndOpens) {
  enum class Answer { Continue, Close, FiveStars, FourStars };
  enum class Opens { Nothing, Store, Feedback };
  struct Case {
    int star;  // 0: no star tapped
    Answer answer;
    std::optional<int> stored;
    Opens opens;
  };
  const Case cases[] = {
      {5, Answer::Continue, 5, Opens::Store},           {4, Answer::Continue, 4, Opens::Feedback},
      {3, Answer::Continue, 3, Opens::Feedback},        {1, Answer::Continue, 1, Opens::Feedback},
      {2, Answer::Close, std::nullopt, Opens::Nothing}, {0, Answer::Close, std::nullopt, Opens::Nothing},
      {0, Answer::FiveStars, 5, Opens::Store},          {0, Answer::FourStars, std::nullopt, Opens::Feedback},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "star " << c.star << " answer " << static_cast<int>(c.answer));
    // A new scene for each case starts without a stored rating; one left by an earlier case would
    // keep the prompt from opening.
    Scene s;
    s.settings->OnOpenRateUs();
    s.Run(0.5);
    RateUsController* panel = s.Only<RateUsController>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(BasePanel::IsShowing(s.world, PanelType::RateUsController));
    EXPECT_FALSE(panel->continueBtn->activeSelf());
    EXPECT_FALSE(panel->continueFeedBackBtn->activeSelf());
    if (c.star > 0) {
      panel->OnClickStar(c.star);
      // Tapping star n lights indices 0 to n - 1, so 3 lights the first three and leaves the last
      // two dark.
      for (int i = 0; i < 5; ++i) EXPECT_EQ(panel->stars[i]->activeSelf(), i < c.star) << "star " << i;
      EXPECT_EQ(panel->continueBtn->activeSelf(), c.star == 5);
      EXPECT_EQ(panel->continueFeedBackBtn->activeSelf(), c.star != 5);
    }
    switch (c.answer) {
      case Answer::Continue: panel->OnClickContinue(); break;
      case Answer::Close: panel->OnClickClose(); break;
      case Answer::FiveStars: panel->OnClick5Stars(); break;
      case Answer::FourStars: panel->OnClick4Stars(); break;
    }
    // Pressed before a frame runs, while the panel object still exists. After Close with 2 stars
    // tapped it must not store the 2, and after the other answers it must not open a second link
    // or panel.
    panel->OnClickContinue();  // a second press while it closes changes nothing
    s.Run(0.5);
    EXPECT_EQ(s.Only<RateUsController>(), nullptr) << "the rating panel is gone";
    EXPECT_FALSE(BasePanel::IsShowing(s.world, PanelType::RateUsController));
    EXPECT_EQ(s.rig.preferences.HasKey(kRatingKey), c.stored.has_value());
    if (c.stored) {
      EXPECT_EQ(s.rig.preferences.GetInt(kRatingKey, 0), *c.stored);
    }
    const std::vector<std::string> store{"market://details?id=com.lumidell.game"};
    EXPECT_EQ(s.opener.opened, c.opens == Opens::Store ? store : std::vector<std::string>{});
    EXPECT_EQ(s.Only<FeedbackController>() != nullptr, c.opens == Opens::Feedback);

    // The automatic prompt comes back only while no rating is stored.
    s.settings->OnOpenRateUs();
    s.Run(0.5);
    EXPECT_EQ(s.Only<RateUsController>() != nullptr, !c.stored.has_value());
  }
}

TEST(RateUsTest, ThePromptOpensOnceAndNotForAStoredRating) {
  Scene s;
  s.settings->OnOpenRateUs();
  s.settings->OnOpenRateUs();
  // The third request comes from the settings button, with no frame in between, so the guard has
  // to hold across both ways in and before the first panel has started.
  s.settings->OnClickRateUs();
  s.Run(0.5);
  // Looks at all panels found rather than through Only, so one that was created and is already
  // being destroyed would count too.
  EXPECT_EQ(s.world.FindObjectsOfType<RateUsController>().size(), 1u) << "one rating panel at a time";

  Scene rated;
  rated.rig.preferences.SetInt(kRatingKey, 2);
  rated.settings->OnOpenRateUs();
  rated.Run(0.5);
  EXPECT_EQ(rated.Only<RateUsController>(), nullptr);
  rated.rig.preferences.SetInt(kRatingKey, 0);
  rated.settings->OnOpenRateUs();
  rated.Run(0.5);
  EXPECT_NE(rated.Only<RateUsController>(), nullptr) << "0 counts as not rated";
}

TEST(FeedbackTest, TheMailNamesThePlayerAndTheDeviceAndClosesThePanel) {
  Scene s;
  FeedbackController& panel = FeedbackController::Spawn(*s.canvas, s.settings->services());
  s.Run(0.3);
  panel.OnClickSendEmail();
  // Pressed twice before a frame runs: the panel is closing but still there, and a single mail may
  // go out.
  panel.OnClickSendEmail();
  s.Run(0.1);
  ASSERT_EQ(s.opener.opened.size(), 1u);
  const ParsedMail mail = Parse(s.opener.opened[0]);
  EXPECT_EQ(mail.fieldCount, 2u) << s.opener.opened[0];
  // The subject is compared after decoding, so the separators in the user id and the device model
  // must come back unchanged and in their places.
  EXPECT_EQ(mail.fields.at("subject"),
            "Lumidell Feedback_id_u&1?x#y___0123456789abcdef0123456789abcdef___Model #7 & co?___1.0.0");
  EXPECT_EQ(mail.fields.at("body"), kContactTextKey) << "the contact text (here the key: no tables)";
  EXPECT_EQ(s.Only<FeedbackController>(), nullptr);

  // The settings' contact button sends the same mail.
  s.settings->OnClickContactUs();
  ASSERT_EQ(s.opener.opened.size(), 2u);
  EXPECT_EQ(s.opener.opened[1], s.opener.opened[0]);
}

TEST(SettingPanelTest, TheOtherButtonsOpenWhatTheySay) {
  Scene s;
  s.settings->Init();
  s.Run(0.5);
  s.settings->OnClickNewVersion();
  EXPECT_EQ(s.opener.opened, std::vector<std::string>{"market://details?id=com.lumidell.game"});

  // No language part plugged: nothing opens; a plugged one gets the settings' parent.
  s.settings->OnClickLanguageBtn();
  RecordingLanguages languages;
  // Declared after the recorder, so the plug is destroyed first and never outlives the object it
  // was given.
  platform::PartPlug plug = s.world.parts().Plug<ILanguagePanelOpener>(languages);
  s.settings->OnClickLanguageBtn();
  EXPECT_EQ(languages.parents, std::vector<GameObject*>{s.canvas});

  // Without a bundle manager there is no connection: nothing starts and the settings stay.
  s.settings->OnDownloadAllAsset();
  s.Run(0.5);
  EXPECT_TRUE(s.settings->IsOpen());

  // The newsletter sends only with consent; the privacy page opens either way.
  s.settings->OnClickSubscribe();
  s.Run(0.5);
  SubscribePanelController* subscribe = s.Only<SubscribePanelController>();
  ASSERT_NE(subscribe, nullptr);
  // Drops the store link opened above, so that the final comparison covers the newsletter panel
  // alone.
  s.opener.opened.clear();
  EXPECT_FALSE(subscribe->sendGiftBtn->interactable());
  // Called directly although the button is disabled: the method has to check the consent itself
  // and not rely on the button's state.
  subscribe->OnClickSendGift();
  EXPECT_TRUE(s.opener.opened.empty());
  subscribe->toggle->SetIsOn(true);
  EXPECT_TRUE(subscribe->sendGiftBtn->interactable());
  subscribe->OnClickSendGift();
  subscribe->OnClickUrl();
  EXPECT_EQ(s.opener.opened,
            (std::vector<std::string>{"https://lumidell.example/subscribe", "https://lumidell.example/privacy"}));
}

TEST(SettingPanelTest, TheAccountRowFollowsTheLogInAndOpensTheLogOutConfirmation) {
  Scene s;
  s.settings->Init();
  s.Run(0.5);
  EXPECT_TRUE(s.settings->btnLogin->activeInHierarchy());
  EXPECT_FALSE(s.settings->btnLogOut->activeInHierarchy());

  // A log-in that succeeds later: the row follows while the panel is open.
  s.rig.preferences.SetInt(DatabaseController::LOGIN_TYPE, 1);
  s.Run(0.1);
  EXPECT_FALSE(s.settings->btnLogin->activeInHierarchy());
  EXPECT_TRUE(s.settings->btnLogOut->activeInHierarchy());

  s.settings->OnClickLogOut();
  s.Run(0.5);
  LogOutController* confirmation = s.Only<LogOutController>();
  ASSERT_NE(confirmation, nullptr);
  EXPECT_NE(s.Active("btnConfirmLogOut"), nullptr);
  // Closing the confirmation must leave the stored log-in alone, so the row still offers logging
  // out.
  confirmation->OnClickClose();
  s.Run(0.5);
  EXPECT_EQ(s.Only<LogOutController>(), nullptr);
  EXPECT_TRUE(s.settings->btnLogOut->activeInHierarchy()) << "staying logged in";

  s.rig.preferences.DeleteKey(DatabaseController::LOGIN_TYPE);
  s.Run(0.1);
  EXPECT_TRUE(s.settings->btnLogin->activeInHierarchy());
}

TEST(SettingPanelTest, AGiftCodeFromTheSettingsIsShownOnceAndClosesThem) {
  Scene s;
  s.settings->Init();
  s.Run(0.5);
  s.settings->OnBtnGiftCodeClick();
  s.settings->OnBtnGiftCodeClick();
  s.Run(0.5);
  GiftCodePanelController* panel = s.Only<GiftCodePanelController>();
  ASSERT_NE(panel, nullptr) << "one gift-code panel";
  // Read before the gift, so the checks hold whatever number of gems a new save starts with.
  const long long gems = s.data->GetGameData().Gem;
  // Two answers of a double press.
  panel->GetGiftPack({KeyValue{"35_4_1", "20"}});
  // Comes before a frame runs, while the panel is still alive. Paying both answers would add 40
  // instead of 20 and show the gift twice.
  panel->GetGiftPack({KeyValue{"35_4_1", "20"}});
  s.Run(0.5);
  EXPECT_EQ(s.data->GetGameData().Gem, gems + 20);
  GameData saved;
  // Decodes the file on disk instead of asking the controller again, as the value in memory would
  // look right even if nothing had been saved.
  ASSERT_TRUE(SaveFile::Decode(testkit::ReadFile(s.data->dataPath), saved).ok());
  EXPECT_EQ(saved.Gem, gems + 20) << "the gift is in the save file at once";
  ASSERT_EQ(s.shownGifts.size(), 1u);
  EXPECT_EQ(s.shownGifts[0].size(), 1u);
  EXPECT_FALSE(s.settings->IsOpen());
  EXPECT_EQ(s.Only<GiftCodePanelController>(), nullptr);
}

}  // namespace
}  // namespace lumidell::shell
