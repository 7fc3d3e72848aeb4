// Every scene's wiring: each component lists the references it needs the scene to set, and
// every scene the game registers (GamePlay once per level; sandboxes aside) must set them all.
//
// To have a component of yours checked, override in it
//
//   void listRequiredReferences(platform::RequiredReferences& out) const override {
//     out.require("soundManager_Script", soundManager_Script);           // one reference
//     out.requireEach("LevelsObject", LevelsObject, kLevelCount);         // one per level
//   }
//
// listing the fields the scene sets (not those the component fills in itself in play). Nothing
// here needs an edit: every scene registered by content::registerScenes is built and walked,
// and a new scene is checked as soon as it is registered. In play, guard the use of each with
// `wired(field, "field")`, so that a debug build logs the first step it skips.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/GamePlayFixture.h"
#include "common/Wiring.h"
#include "state/LevelConstants.h"

using testing_support::checkWiring;
using testing_support::GamePlayFixture;
using testing_support::WiringReport;

namespace {

class WiringTest : public GamePlayFixture {
 protected:
  std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& line : lines) all += "\n  " + line;
    return all;
  }
  // The active scene and the persistent one (services kept across loads).
  WiringReport checkLoaded() {
    WiringReport report = checkWiring(scene());
    const WiringReport persistent = checkWiring(engine->scenes().persistentScene());
    report.checked += persistent.checked;
    report.unset.insert(report.unset.end(), persistent.unset.begin(), persistent.unset.end());
    return report;
  }
};

TEST_F(WiringTest, EverySceneAndLevelSetsEveryReferenceItsComponentsNeed) {
  int checked = 0;
  for (const std::string& name : engine->scenes().sceneNames()) {
    // A sandbox shows one piece of the game and wires only what that piece calls.
    if (name.ends_with("Sandbox")) continue;
    const int levels = name == kGamePlayScene ? LevelConstants::kLevelCount : 1;
    for (int level = 1; level <= levels; ++level) {
      SCOPED_TRACE(name + (levels > 1 ? ", level " + std::to_string(level) : ""));
      GameConstants::levelNo = level;
      ASSERT_TRUE(engine->scenes().loadNow(name));
      const WiringReport report = checkLoaded();
      checked += report.checked;
      EXPECT_TRUE(report.unset.empty()) << "unset references:" << joined(report.unset);
    }
  }
  EXPECT_GT(checked, 0) << "no component listed a reference";
}

// References taken out of the gameplay builder, as a wiring mistake would leave them.
void buildGamePlayMiswired(platform::Scene& scene) {
  content::buildGamePlay(scene);
  auto& gameplay = *scene.find("GamePlayScript")->getComponent<GamePlayScript>();
  gameplay.soundManager_Script = nullptr;
  gameplay.LevelsObject.pop_back();
}

TEST_F(WiringTest, AReferenceLeftUnsetIsReportedByComponentObjectAndField) {
  engine->scenes().registerScene("MiswiredGamePlay", buildGamePlayMiswired);
  ASSERT_TRUE(engine->scenes().loadNow("MiswiredGamePlay"));
  EXPECT_EQ(checkLoaded().unset,
            (std::vector<std::string>{
                "component GamePlayScript, object \"GamePlayScript\", field soundManager_Script",
                "component GamePlayScript, object \"GamePlayScript\", field LevelsObject[9]",
            }));
}

TEST_F(WiringTest, TheFirstStepSkippedForAMissingReferenceIsLoggedInADebugBuild) {
  engine->scenes().registerScene("MiswiredGamePlay", buildGamePlayMiswired);
  ASSERT_TRUE(engine->scenes().loadNow("MiswiredGamePlay"));
  step();
  ASSERT_TRUE(click("OkObjectiveButton"));  // a step that plays "buttonClick"
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(click("PauseButton"));
    ASSERT_TRUE(click("ResumeButton"));
  }
  EXPECT_TRUE(GameConstants::isGameStarted);  // the rest of each step still ran
#ifdef NDEBUG
  const int expected = 0;
#else
  const int expected = 1;
#endif
  EXPECT_EQ(logs->count("GamePlayScript on \"GamePlayScript\" skips a step: soundManager_Script is not set"),
            expected);
}

}  // namespace
