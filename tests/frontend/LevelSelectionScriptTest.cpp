/*
 * Checks the level selection panel: which cards are locked, how a press changes the selected
 * level, how the card strip slides between its pages, and how Start and Back leave the panel. The
 * saved unlocklevel decides the locks, while GameConstants::levelNo decides which level is
 * selected on opening, so tests set both before calling openLevels. Slides and scene loads take
 * time, and runFor moves the clock past them or stops it just short. Later tests cover saved
 * values that are out of range or of the wrong type.
 */
#include "frontend/LevelSelectionScript.h"

#include <gtest/gtest.h>

#include <string>

#include "common/MainMenuFixture.h"
#include "platform/core/GameObject.h"
#include "state/LevelConstants.h"

namespace {

using testing_support::MainMenuFixture;

// Levels are counted from 1 in card names and in selectedLevel, but the LevelConstants tables and
// LevelsObject start at 0, so level 3 is entry 2.
class LevelSelectionScriptTest : public MainMenuFixture {
 protected:
  static std::string card(int level) { return "Level" + std::to_string(level) + "Button"; }
  bool locked(int level) const { return shown(card(level) + "Lock"); }
  platform::GameObject* hoverParent() const { return object("LevelHover").parent(); }
  // At rest the strip stands at -1000 times the page: 0 on page 0, -3000 on page 3.
  float stripX() const { return object("LevelStrip").localPosition().x; }
  /// Next or previous, then the slide's half second.
  void page(const char* arrow) {
    ASSERT_TRUE(click(arrow));
    // Arrow presses during a slide do not turn the page, so the slide must be over before the next
    // call. The extra 0.05 seconds carries the clock past its end.
    runFor(LevelSelectionScript::kSlideSeconds + 0.05);
  }
};

TEST_F(LevelSelectionScriptTest, AFirstRunOpensOnlyLevelOne) {
  openLevels();
  EXPECT_EQ(text("LevelCashText"), "1000");
  EXPECT_FALSE(locked(1));
  for (int k = 2; k <= LevelConstants::kLevelCount; ++k) EXPECT_TRUE(locked(k)) << k;
  EXPECT_FALSE(shown("LockDialog"));

  mixer.clear();
  ASSERT_TRUE(click(card(2)));
  EXPECT_EQ(played(sound().buttonClick_Clip), 1);
  EXPECT_TRUE(shown("LockDialog"));
  // A locked card still clicks and opens the dialog, but the selection stays where it was.
  EXPECT_EQ(levels().selectedLevel(), 1);
  ASSERT_TRUE(click("LockedOkButton"));
  EXPECT_FALSE(shown("LockDialog"));
}

TEST_F(LevelSelectionScriptTest, UnlockLevelElevenOpensEveryLevel) {
  prefs().setInt("initialvalue", 1);
  // One past level 10, the last. Card k is open when k is not above this value, so every card is.
  prefs().setInt("unlocklevel", 11);
  openLevels();
  for (int k = 1; k <= LevelConstants::kLevelCount; ++k) EXPECT_FALSE(locked(k)) << k;
  ASSERT_TRUE(click(card(10)));  // on the last page, but a click by name reaches it
  EXPECT_EQ(levels().selectedLevel(), 10);
  EXPECT_FALSE(shown("LockDialog"));
}

TEST_F(LevelSelectionScriptTest, TheGameStatesLevelIsSelectedWithItsSpecification) {
  struct Case {
    int levelNo;
    int shows;
    const char* difficulty;
    platform::Color color;
  };
  // Level 0 means none is chosen yet and shows level 1. The other rows sit at the edges of the
  // difficulty bands: 3 to 4 turns Easy into Medium, 6 to 7 turns Medium into Hard.
  const Case cases[] = {{0, 1, "Easy", LevelSelectionScript::kGreen},
                        {3, 3, "Easy", LevelSelectionScript::kGreen},
                        {4, 4, "Medium", LevelSelectionScript::kYellow},
                        {6, 6, "Medium", LevelSelectionScript::kYellow},
                        {7, 7, "Hard", LevelSelectionScript::kRed},
                        {10, 10, "Hard", LevelSelectionScript::kRed}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.levelNo);
    // Must be set before the panel opens, since that is when the level is picked up.
    GameConstants::levelNo = c.levelNo;
    openLevels();
    EXPECT_EQ(levels().selectedLevel(), c.shows);
    EXPECT_EQ(text("LevelNumberText"), "Level " + std::to_string(c.shows));
    EXPECT_EQ(text("LevelTimeText"), LevelConstants::levelTime_LS[size_t(c.shows - 1)]);
    EXPECT_EQ(text("LevelRewardText"), std::to_string(LevelConstants::levelReward[size_t(c.shows - 1)]));
    EXPECT_EQ(text("LevelDifficultyText"), c.difficulty);
    EXPECT_TRUE(component<platform::Text>("LevelDifficultyText").color == c.color);
  }
}

TEST_F(LevelSelectionScriptTest, AnUnlockedPressMovesTheHoverAndALockedOneKeepsIt) {
  prefs().setInt("initialvalue", 1);
  prefs().setInt("unlocklevel", 2);
  openLevels();
  ASSERT_TRUE(click(card(2)));
  EXPECT_EQ(hoverParent(), &object(card(2)));
  // The offset is local to the card, so it does not depend on where the card sits in the strip.
  EXPECT_EQ(object("LevelHover").localPosition(), glm::vec3(0, -10, 0));
  EXPECT_EQ(component<platform::Image>("LevelBigImage").sprite, "level2");
  EXPECT_EQ(text("LevelNumberText"), "Level 2");

  ASSERT_TRUE(click(card(3)));
  EXPECT_TRUE(shown("LockDialog"));
  // Hover frame, selection, picture and heading must all stay on level 2; one of them moving alone
  // would show a level that Start does not load.
  EXPECT_EQ(hoverParent(), &object(card(2)));
  EXPECT_EQ(levels().selectedLevel(), 2);
  EXPECT_EQ(component<platform::Image>("LevelBigImage").sprite, "level2");
  EXPECT_EQ(text("LevelNumberText"), "Level 2");
}

TEST_F(LevelSelectionScriptTest, FourQuickNextPressesSlideOnePage) {
  openLevels();
  logs->clear();
  mixer.clear();
  // No time passes between the presses, so the last three fall into the slide begun by the first.
  // They still click, hence four sounds for one page.
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(click("LevelNextButton"));
  EXPECT_EQ(levels().page(), 1);
  EXPECT_EQ(logs->count("1"), 1);
  EXPECT_EQ(played(sound().buttonClick_Clip), 4);
  runFor(0.25);
  // Half of 0.5 seconds covers half of 1000 units. The strip moves 2000 units a second, so the
  // tolerance of 40 allows for 0.02 seconds of frame rounding.
  EXPECT_NEAR(stripX(), -500.0f, 40.0f);  // linear: half way at half time
  EXPECT_FALSE(logs->contains("making it click"));
  // 0.25 and 0.3 make 0.55 seconds, just past the end of the slide, where the strip must rest
  // exactly on its page and the log line comes once.
  runFor(0.3);
  EXPECT_FLOAT_EQ(stripX(), -1000.0f);
  EXPECT_EQ(logs->count("making it click"), 1);
  ASSERT_TRUE(click("LevelNextButton"));
  // The page number changes with the press itself, before the strip has moved.
  EXPECT_EQ(levels().page(), 2);
}

TEST_F(LevelSelectionScriptTest, TheArrowsTintsAtTheFirstAndLastPages) {
  using S = LevelSelectionScript;
  openLevels();
  EXPECT_TRUE(tintOf("LevelPrevButton") == S::kGrey);
  // At the first page a previous press only whitens the next arrow.
  ASSERT_TRUE(click("LevelPrevButton"));
  // Long enough for a whole slide, so an unmoved strip shows that none was started.
  runFor(0.6);
  EXPECT_EQ(levels().page(), 0);
  EXPECT_FLOAT_EQ(stripX(), 0.0f);
  EXPECT_TRUE(tintOf("LevelNextButton") == S::kWhite);

  // Three full slides lead from page 0 to page 3, the last one.
  for (int p = 1; p <= 3; ++p) page("LevelNextButton");
  EXPECT_EQ(levels().page(), 3);
  EXPECT_FLOAT_EQ(stripX(), -3000.0f);
  EXPECT_TRUE(tintOf("LevelNextButton") == S::kGrey);
  EXPECT_TRUE(tintOf("LevelPrevButton") == S::kWhite);
  logs->clear();
  page("LevelNextButton");
  EXPECT_EQ(levels().page(), 3);
  EXPECT_FLOAT_EQ(stripX(), -3000.0f);
  EXPECT_FALSE(logs->contains("1"));

  for (int p = 1; p <= 3; ++p) page("LevelPrevButton");
  EXPECT_EQ(levels().page(), 0);
  EXPECT_FLOAT_EQ(stripX(), 0.0f);
  EXPECT_TRUE(tintOf("LevelPrevButton") == S::kGrey);
  EXPECT_TRUE(tintOf("LevelNextButton") == S::kWhite);
}

TEST_F(LevelSelectionScriptTest, StartStoresTheLevelAndLoadsItTwoSecondsLater) {
  prefs().setInt("initialvalue", 1);
  prefs().setInt("unlocklevel", 3);
  openLevels();
  ASSERT_TRUE(click(card(3)));
  mixer.clear();
  ASSERT_TRUE(click("LevelStartButton"));
  EXPECT_EQ(played(sound().buttonClick_Clip), 1);
  EXPECT_EQ(GameConstants::levelNo, 3);
  // The next opening of the menu uses this flag up and shows level selection in place of the main
  // panel.
  EXPECT_TRUE(GameConstants::goingToLevelSelection);
  EXPECT_TRUE(shown("LoadingBg"));
  runFor(1.9);
  EXPECT_EQ(scene().name(), content::kMainMenuScene);
  runFor(0.2);
  EXPECT_EQ(scene().name(), content::kGamePlayScene);
  // Level 3 is entry 2 of the scene's list.
  EXPECT_TRUE(gameplay().LevelsObject[2]->activeSelf());
}

TEST_F(LevelSelectionScriptTest, BackReturnsToTheMainMenuAndTheNextShowingStopsTheOverlay) {
  openLevels();
  ASSERT_TRUE(click("LevelNextButton"));
  // Lets the slide finish, so that the panel is left at rest on page 1.
  runFor(0.6);
  mixer.clear();
  ASSERT_TRUE(click("LevelBackButton"));
  EXPECT_EQ(played(sound().buttonClick_Clip), 1);
  EXPECT_EQ(sound().audioSource_Component->clip(), sound().mainmenu_Clip);
  EXPECT_TRUE(shown("MainMenuPanel"));
  EXPECT_TRUE(shown("MenuBackdrop"));
  EXPECT_FALSE(shown("LevelSelectionPanel"));
  // Back leaves this flag set, and yet the next showing must have LoadingBg hidden.
  EXPECT_TRUE(levels().ls->isLoadingStart);
  ASSERT_TRUE(click("PlayButton"));
  EXPECT_FALSE(shown("LoadingBg"));
  EXPECT_EQ(levels().page(), 1);  // the same panel, as it was
}

// Whatever the store holds, the panel shows levels of the table, level 1 open and no cash
// below zero, and writes nothing back.
TEST_F(LevelSelectionScriptTest, BadSavedValuesShowASaneStateAndStayStored) {
  struct Case {
    const char* name;
    // Spoils one key on top of the good values that each round stores first.
    std::function<void(platform::Preferences&)> store;
    int unlockedUpTo;
    const char* cash;
  };
  const Case cases[] = {
      {"unlock 0", [](auto& p) { p.setInt("unlocklevel", 0); }, 1, "1000"},
      {"unlock -5", [](auto& p) { p.setInt("unlocklevel", -5); }, 1, "1000"},
      {"unlock 99", [](auto& p) { p.setInt("unlocklevel", 99); }, 10, "1000"},
      {"unlock text", [](auto& p) { p.setString("unlocklevel", "three"); }, 1, "1000"},
      {"cash negative", [](auto& p) { p.setInt("cash", -250); }, 1, "0"},
      {"cash huge", [](auto& p) { p.setInt("cash", 2147483647); }, 1, "2147483647"},
  };
  // What the store holds under the two keys, in either type.
  auto stored = [this] {
    // The fallbacks -999 and "-" are values no case stores, so a key that went missing would
    // change the string.
    return std::to_string(prefs().getInt("unlocklevel", -999)) + "|" + prefs().getString("unlocklevel", "-") + "|" +
           std::to_string(prefs().getInt("cash", -999));
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Writes all three keys anew, so the damage of one case does not reach the next.
    prefs().setInt("initialvalue", 1);
    prefs().setInt("cash", 1000);
    prefs().setInt("unlocklevel", 1);
    c.store(prefs());
    const std::string before = stored();
    GameConstants::levelNo = 11;  // after the last level is won
    openLevels();
    // 11 is brought down to the last level, and that level is selected even in the cases where its
    // card is locked.
    EXPECT_EQ(levels().selectedLevel(), 10);
    EXPECT_EQ(text("LevelNumberText"), "Level 10");
    // With unlockedUpTo 1, cards 2 to 10 must be locked; with 10, which is what a stored 99 comes
    // to, none.
    for (int k = 1; k <= LevelConstants::kLevelCount; ++k) EXPECT_EQ(locked(k), k > c.unlockedUpTo) << k;
    EXPECT_EQ(text("LevelCashText"), c.cash);
    ASSERT_TRUE(click(card(1)));
    EXPECT_FALSE(shown("LockDialog"));
    // Runs a frame more, so that a write made during an update would be noticed too.
    step();
    EXPECT_EQ(stored(), before);
  }
}

}  // namespace
