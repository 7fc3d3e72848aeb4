/*
 * Tests the main menu from its first start to its dialogs: the starting values it stores, which
 * panel it opens with, the exit and settings dialogs, and the buttons that lead to web addresses.
 * Switches and flags live in GameConstants and addresses in GameUtilities, so a test sets them and
 * then presses buttons. Ads, sound, quitting and address opening are observed through the
 * fixture's counters and lists, which are cleared before a press that is to be counted.
 */
#include "frontend/MainMenuScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/MainMenuFixture.h"
#include "platform/input/Input.h"

namespace {

using testing_support::MainMenuFixture;

class MainMenuScriptTest : public MainMenuFixture {
 protected:
  // Holds the key for one step and releases it for another, so that a second call is a new press
  // and not the same key still held.
  void pressKey(platform::Key key) {
    engine->input().setKey(key, true);
    step();
    engine->input().setKey(key, false);
    step();
  }
};

TEST_F(MainMenuScriptTest, FirstRunWritesItsValuesOnceAndInOrder) {
  EXPECT_EQ(prefs().getInt(PrefKeys::kCash), 0);  // a fresh install
  std::vector<std::string> writes;
  // Must be in place before the menu opens, or the first writes would go unseen.
  prefs().setWriteObserver([&](std::string_view key) { writes.emplace_back(key); });
  openMenu();
  // The order is part of the check: initialvalue comes last, so once it is stored the other four
  // values are stored as well.
  EXPECT_EQ(writes, (std::vector<std::string>{"xplevel", "cash", "unlocklevel", "steeringmode", "initialvalue"}));
  EXPECT_EQ(prefs().getInt("xplevel"), 500);
  EXPECT_EQ(prefs().getInt("cash"), 1000);
  EXPECT_EQ(prefs().getInt("unlocklevel"), 1);
  EXPECT_EQ(prefs().getString("steeringmode"), "wheel");
  EXPECT_EQ(prefs().getInt("initialvalue"), 1);

  // A later start leaves what the game has changed since.
  prefs().setInt("cash", 4321);
  // Drops the record of the test's own write to cash, leaving only what the next opening would
  // write.
  writes.clear();
  openMenu();
  EXPECT_TRUE(writes.empty());
  EXPECT_EQ(prefs().getInt("cash"), 4321);
}

TEST_F(MainMenuScriptTest, TheMainPanelShowsUnlessLevelSelectionWasAskedFor) {
  openMenu();
  EXPECT_TRUE(shown("MainMenuPanel"));
  EXPECT_FALSE(shown("LevelSelectionPanel"));
  EXPECT_FALSE(shown("ExitDialog"));

  GameConstants::goingToLevelSelection = true;
  openMenu();
  EXPECT_FALSE(shown("MainMenuPanel"));
  EXPECT_TRUE(shown("LevelSelectionPanel"));
  // The request counts for one opening only; left set, it would send every later opening to level
  // selection.
  EXPECT_FALSE(GameConstants::goingToLevelSelection);
}

TEST_F(MainMenuScriptTest, PlayClicksSwapsThePanelsAndShowsAnInterstitial) {
  setReady(kInterstitialUnit, true);
  openMenu();
  mixer.clear();
  ASSERT_TRUE(click("PlayButton"));
  EXPECT_EQ(played(sound().buttonClick_Clip), 1);
  EXPECT_FALSE(shown("MainMenuPanel"));
  EXPECT_TRUE(shown("LevelSelectionPanel"));
  EXPECT_EQ(interstitialShows(), 1);
}

TEST_F(MainMenuScriptTest, EscapeTwiceKeepsTheExitDialogOpenAndAsksForTwoInterstitials) {
  setReady(kInterstitialUnit, true);
  openMenu();
  pressKey(platform::Key::Escape);
  EXPECT_TRUE(shown("ExitDialog"));
  // Escape does not toggle the dialog: a second press leaves it open and asks for another
  // interstitial.
  pressKey(platform::Key::Escape);
  EXPECT_TRUE(shown("ExitDialog"));
  EXPECT_EQ(interstitialShows(), 2);

  // Not ready: the dialog opens all the same and nothing is shown.
  setReady(kInterstitialUnit, false);
  // Closes the dialog first, so that the press on Exit has something to show. The count then stays
  // at the 2 from before.
  ASSERT_TRUE(click("ExitNoButton"));
  EXPECT_FALSE(shown("ExitDialog"));
  ASSERT_TRUE(click("ExitButton"));
  EXPECT_TRUE(shown("ExitDialog"));
  EXPECT_EQ(interstitialShows(), 2);
}

TEST_F(MainMenuScriptTest, YesQuitsWithItsLogLineAndNoCloses) {
  openMenu();
  ASSERT_TRUE(click("ExitButton"));
  ASSERT_TRUE(click("ExitNoButton"));
  EXPECT_FALSE(shown("ExitDialog"));
  // Opening the dialog and answering No must not request a quit, so the single one counted at the
  // end comes from Yes.
  EXPECT_EQ(quit.count(), 0);
  ASSERT_TRUE(click("ExitButton"));
  mixer.clear();
  ASSERT_TRUE(click("ExitYesButton"));
  EXPECT_TRUE(logs->contains("*** Application Quit ***"));
  EXPECT_EQ(played(sound().buttonClick_Clip), 1);
  EXPECT_EQ(quit.count(), 1);
}

TEST_F(MainMenuScriptTest, SettingsShowTheSwitchesAsTheGameStateHasThem) {
  struct Case {
    bool music, sound;
  };
  for (Case c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
    SCOPED_TRACE(std::to_string(c.music) + std::to_string(c.sound));
    // Both switches are set before the menu opens, so the dialog has to take its faces from the
    // game state and not from an earlier press.
    GameConstants::isGameMusic = c.music;
    GameConstants::isGameSound = c.sound;
    openMenu();
    logs->clear();
    mixer.clear();
    ASSERT_TRUE(click("SettingsButton"));
    EXPECT_TRUE(shown("SettingsDialog"));
    EXPECT_EQ(shown("MusicOn"), c.music);
    EXPECT_EQ(shown("MusicOff"), !c.music);
    EXPECT_EQ(shown("SoundOn"), c.sound);
    EXPECT_EQ(shown("SoundOff"), !c.sound);
    // The two log lines exclude each other and follow the music switch alone. Their text, spelling
    // included, has to match what the script logs.
    EXPECT_EQ(logs->contains("here setting shwo"), c.music);
    EXPECT_EQ(logs->contains("Button is clicked"), !c.music);
    EXPECT_EQ(played(sound().buttonClick_Clip), 0);  // the dialog opens silently
    // The sources follow: music only while both switches are on.
    EXPECT_EQ(sound().musicSource()->enabled(), c.music && c.sound);
  }
}

TEST_F(MainMenuScriptTest, TheSwitchFacesTurnMusicAndSoundOffAndOn) {
  openMenu();
  ASSERT_TRUE(click("SettingsButton"));
  ASSERT_TRUE(click("MusicOn"));  // the on face turns it off
  EXPECT_FALSE(GameConstants::isGameMusic);
  EXPECT_TRUE(shown("MusicOff"));
  EXPECT_TRUE(logs->contains("Button is clicked"));
  ASSERT_TRUE(click("SoundOn"));
  EXPECT_FALSE(GameConstants::isGameSound);
  EXPECT_FALSE(sound().audioSource_Component->enabled());

  // Sound off, then music on: the face says on, the music stays silent until sound is back.
  ASSERT_TRUE(click("MusicOff"));
  EXPECT_TRUE(GameConstants::isGameMusic);
  EXPECT_TRUE(shown("MusicOn"));
  // The two states are kept apart: the music choice is remembered while the sound switch holds the
  // source silent.
  EXPECT_FALSE(sound().musicSource()->enabled());
  ASSERT_TRUE(click("SoundOff"));
  // Turning sound back on is enough; the music switch needs no further press.
  EXPECT_TRUE(sound().musicSource()->enabled());

  mixer.clear();
  ASSERT_TRUE(click("SettingsOkButton"));
  EXPECT_FALSE(shown("SettingsDialog"));
  EXPECT_EQ(played(sound().buttonClick_Clip), 1);
}

TEST_F(MainMenuScriptTest, StoreLinksAndPrivacyGoThroughTheOpenerOnlyWhenTheyPassItsChecks) {
  struct Case {
    // Points at the shared setting itself, so the test can change the address that the button
    // reads.
    const char* button;
    std::string* setting;
  };
  const Case cases[] = {{"RateUsButton", &GameUtilities::rateUsUrl},
                        {"MoreAppsButton", &GameUtilities::moreAppsUrl},
                        {"PrivacyButton", &GameUtilities::privacyUrl}};
  openMenu();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // The settings outlive the test, so the original address is kept here and put back at the end
    // of the round.
    const std::string saved = *c.setting;
    urls.opened.clear();
    urls.refused.clear();
    *c.setting = "https://motorcade.example/page?id=game.motorcade/";
    mixer.clear();
    ASSERT_TRUE(click(c.button));
    EXPECT_EQ(played(sound().buttonClick_Clip), 1);
    // The address must arrive unchanged, query included.
    EXPECT_EQ(urls.opened, std::vector<std::string>{*c.setting});
    // One fault each: another scheme, a blank inside the address and a dash in front.
    for (const char* bad : {"javascript:alert(1)", "https://motorcade.example/a b", "-https://x.example/"}) {
      *c.setting = bad;
      ASSERT_TRUE(click(c.button));
    }
    EXPECT_EQ(urls.opened.size(), 1u);
    EXPECT_EQ(urls.refused.size(), 3u);
    // No address at all: nothing is handed on.
    c.setting->clear();
    ASSERT_TRUE(click(c.button));
    // Still the 1 opened and 3 refused from above: an empty address appears in neither list.
    EXPECT_EQ(urls.opened.size() + urls.refused.size(), 4u);
    *c.setting = saved;
  }
}

}  // namespace
