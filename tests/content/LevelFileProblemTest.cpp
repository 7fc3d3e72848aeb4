// A faulty level file in place of a level's own: the GamePlay scene says on screen what is wrong
// and goes back to the menu, by its button or by itself, without playing the level.
#include <gtest/gtest.h>

#include <string>

#include "common/GamePlayFixture.h"
#include "content/LevelData.h"
#include "content/Scenes.h"
#include "platform/core/Scene.h"
#include "platform/ui/Text.h"

namespace {

using testing_support::GamePlayFixture;

// Starts a level with a given text in place of its file. The text travels through the static
// members of LevelFileOverride, which outlive a scene and a test, so they have to be cleared
// afterwards.
class LevelFileProblemTest : public GamePlayFixture {
 protected:
  // Runs even when an ASSERT has ended the test early, so a faulty text does not reach the next
  // test.
  ~LevelFileProblemTest() override { content::LevelFileOverride::clear(); }
  void startWithFile(int level, const std::string& text) {
    // All three members are set before startLevel, so that the level starts with the override
    // complete.
    content::LevelFileOverride::level = level;
    content::LevelFileOverride::file = "trial.json";
    content::LevelFileOverride::text = text;
    startLevel(level);
    step();
  }
  bool shown(const std::string& name) {
    platform::GameObject* o = scene().find(name);
    return o && o->activeInHierarchy();
  }
};

// Only the inside of an object: the caller adds the braces, the level and the commas.
const std::string kGoodStart = R"("hero": {"position": [-128, 0, 156]}, "car": {"position": [-124.75, 0, 152]},
    "carCameraPoint": [-121.75, 0, 30])";

}  // namespace

TEST_F(LevelFileProblemTest, TheMessageNamesTheMistakeAndTheGameGoesBackToTheMenuByItself) {
  // The name trial.json holds no number, yet the last row expects 3: that is the level being
  // started.
  const struct {
    const char* title;
    std::string text;
    const char* line;  // on screen
  } cases[] = {
      {"no JSON", "{\"level\": 3,", "trial.json: /: a JSON object (the file is not one)"},
      {"a route off the streets",
       "{\"level\": 3, " + kGoodStart +
           R"(, "escort": {"president": [-111.5, 0, 143], "route": [[-100, 148], [-120, 180]],
           "finishZone": {"centre": [-90, 0, 172]}, "walkAwayTo": [-86, 0, 171.5]}})",
       "trial.json: /escort/route/0: a corner on a street's centre line; no street runs through (-100, 148)"},
      {"the file of another level", "{\"level\": 4, " + kGoodStart + "}",
       "trial.json: /level: 3, the number in the file's name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    startWithFile(3, c.text);
    ASSERT_TRUE(shown("LevelFileProblemDialog"));
    EXPECT_EQ(component<platform::Text>("LevelFileProblemTitle").text, "Level 3 cannot be played");
    // Searches for the line within the text, so the dialog may say more around it.
    EXPECT_NE(component<platform::Text>("LevelFileProblemText").text.find(c.line), std::string::npos)
        << component<platform::Text>("LevelFileProblemText").text;
    EXPECT_FALSE(shown("ObjectiveDialog")) << "no objective to confirm for a level that cannot be played";
    EXPECT_TRUE(logs->contains("Level 3 cannot be played: its file is faulty; back to the menu"));
    // Still in play after 7.5 s and back at the menu after 10.5 s: the return must fall between
    // the two.
    runFor(7.5);
    EXPECT_EQ(scene().name(), content::kGamePlayScene) << "the message stays up long enough to read";
    runFor(3.0);
    EXPECT_EQ(scene().name(), content::kMainMenuScene);
    EXPECT_EQ(GameConstants::levelNo, 0);
  }
}

TEST_F(LevelFileProblemTest, ItsButtonGoesBackAtOnceAndOnlyTheFaultyLevelIsStopped) {
  startWithFile(3, "[]");
  ASSERT_TRUE(click("LevelFileProblemButton"));
  runFor(1.0);
  // The button must still take a press one second after the first.
  ASSERT_TRUE(click("LevelFileProblemButton"));  // a second press changes nothing
  runFor(9.0);
  EXPECT_EQ(scene().name(), content::kMainMenuScene);
  EXPECT_EQ(logs->count("Scene loaded: MainMenu"), 1) << "one way back, neither the second press nor the wait";

  // Level 4 is played from its own file while level 3's stands in for it no longer.
  startWithFile(3, "[]");
  // Cleared after level 3 has started with the faulty text and before level 4 starts.
  content::LevelFileOverride::clear();
  startLevel(4);
  step();
  EXPECT_FALSE(shown("LevelFileProblemDialog"));
  EXPECT_TRUE(shown("ObjectiveDialog"));
}
