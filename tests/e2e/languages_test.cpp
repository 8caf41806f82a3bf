// A language chosen through the real executable: the settings open the language chooser, French
// is picked, the home screen and the settings' own buttons show French at once, and the next
// start, from its title screen to the log-in dialog, is still in French.

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tests/e2e/play_kit.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell {
namespace {

// Both runs share one TempDir, and Play keeps the game's data in its "data" folder, so the second
// start reads the preferences the first one left.
TEST(LanguagesThroughTheGame, FrenchFromTheSettingsStaysAfterARestart) {
  testkit::TempDir dir;
  // The English captions are checked before the toggle is tapped, so the French ones after it
  // prove a switch and not just a starting language. Some accented words are split into two
  // literals because a \x escape takes in every hex digit that follows: the c of "charger" would
  // otherwise join \xA9, while the l after the word's first \xA9 is no hex digit and needs no
  // split.
  const auto first = e2e::Play(dir, "choose.play",
                               e2e::kToHome +
                                   "expect text goBtnPlay Play\n"
                                   "tapname btnSetting\n"
                                   "wait 1\n"
                                   "tapname btnLanguage\n"
                                   "wait 1\n"
                                   "expect text LanguagesPanel Language\n"
                                   "screenshot languages_english.png\n"
                                   "tapname ToggleFrench\n"
                                   "wait 0.5\n"
                                   "expect text LanguagesPanel Langue\n"
                                   "expect text goBtnPlay Jouer\n"
                                   "screenshot languages_french.png\n"
                                   "tapname btnCloseLanguages\n"
                                   "wait 1\n"
                                   "expect text btnLanguage Langue\n"
                                   "expect text btnLogin Se connecter\n"
                                   "expect text btnRateUs Noter le jeu\n"
                                   "expect text btnGiftCode Code cadeau\n"
                                   "expect text btnDownloadAll Tout t\xC3\xA9l\xC3\xA9"
                                   "charger\n"
                                   "screenshot settings_french.png\n"
                                   "tapname Close\n"
                                   "wait 1\n"
                                   "expect text goBtnPlay Jouer\n"
                                   "tapname goBtnTask\n"
                                   "wait 1\n"
                                   "expect text TaskPanel T\xC3\xA2"
                                   "ches\n"
                                   "screenshot tasks_french.png\n");
  // A failed script ends the test here, since the second start depends on the choice saved by this
  // run.
  ASSERT_EQ(first.exitCode, 0) << first.output;
  const std::string prefs = testkit::ReadFile(dir / "data" / "prefs.json");
  // The pattern allows any number of spaces after the colon, so the check does not depend on the
  // spacing there.
  EXPECT_TRUE(std::regex_search(prefs, std::regex("\"language\": *\"French\""))) << prefs;

  // This script never opens the language chooser, so French has to come from the data folder. The
  // title's texts are checked before kToHome, which taps btnTitlePlay and leaves that screen.
  const auto again = e2e::Play(dir, "again.play",
                               "wait 2\n"
                               "expect text btnTitlePlay Jouer\n"
                               "expect text Subtitle Fusionnez, cr\xC3\xA9"
                               "ez et meublez votre maison\n" +
                                   e2e::kToHome +
                                   "expect text goBtnPlay Jouer\n"
                                   "tapname btnSetting\n"
                                   "wait 1\n"
                                   "tapname btnLogin\n"
                                   "wait 1\n"
                                   "expect text loginConfirmBtn Se connecter\n"
                                   "expect text loginNameInputCaption Nom\n"
                                   "screenshot login_french.png\n");
  EXPECT_EQ(again.exitCode, 0) << again.output;
  // The exit code covers the script's expectations; this catches an error that was printed without
  // stopping the run.
  EXPECT_EQ(again.output.find("[ERROR]"), std::string::npos) << again.output;
}

// The Hindi table ships, so its toggle takes a tap and the home screen switches to it.
TEST(LanguagesThroughTheGame, HindiCanBeChosen) {
  // A fresh folder keeps the French choice of the other test out of this run.
  testkit::TempDir dir;
  // The expected captions are UTF-8 at three bytes a code point: the panel's 12 bytes are four
  // code points, the button's 15 are five.
  const auto run =
      e2e::Play(dir, "hindi.play",
                e2e::kToHome +
                    "tapname btnSetting\n"
                    "wait 1\n"
                    "tapname btnLanguage\n"
                    "wait 1\n"
                    "tapname ToggleHindi\n"
                    "wait 0.5\n"
                    "expect text LanguagesPanel \xE0\xA4\xAD\xE0\xA4\xBE\xE0\xA4\xB7\xE0\xA4\xBE\n"
                    "expect text goBtnPlay \xE0\xA4\x96\xE0\xA5\x87\xE0\xA4\xB2\xE0\xA5\x87\xE0\xA4\x82\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::string prefs = testkit::ReadFile(dir / "data" / "prefs.json");
  EXPECT_TRUE(std::regex_search(prefs, std::regex("\"language\": *\"Hindi\""))) << prefs;
}

}  // namespace
}  // namespace lumidell
