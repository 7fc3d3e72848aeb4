// A window or page builds a new scene over several drawn frames behind the loading overlay: the
// game must play exactly as a headless run that loads at once, and the overlay's bar must show
// the build coming on.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/GameSession.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Image.h"
#include "state/GameConstants.h"

namespace {

/// One object of a scene as the comparison sees it: name, parent, components and place.
std::string describe(const platform::GameObject& o) {
  std::string d = o.name() + " in " + (o.parent() ? o.parent()->name() : std::string("-")) + " with";
  for (const platform::Component* c : o.getComponents<platform::Component>()) d += std::string(" ") + typeid(*c).name();
  d += " at ";
  const glm::vec3 p = o.position();
  return d + std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z) +
         (o.activeSelf() ? "" : " inactive");
}

std::vector<std::string> describeScene(const platform::Scene& scene) {
  std::vector<std::string> all;
  for (const auto& o : scene.objects()) all.push_back(describe(*o));
  return all;
}

/// What the overlay's bar showed in the frames that built a scene.
struct BuildFrames {
  int count = 0;
  std::vector<float> bar;  // its fill, each frame it was shown
};

class SceneBuildOverFramesTest : public ::testing::Test {
 public:
  SceneBuildOverFramesTest() { GameConstants::ResetForTests(); }
  ~SceneBuildOverFramesTest() override {
    GameConstants::ResetForTests();
    std::filesystem::remove_all(dir("at-once"));
    std::filesystem::remove_all(dir("over-frames"));
  }

  static std::filesystem::path dir(const std::string& run) {
    return std::filesystem::path(::testing::TempDir()) / ("scene-build-" + run);
  }

  /// From the splash through the menu into level 1, a little walking, and a restart of the level
  /// from the pause dialog: a load from the menu and one from the level itself.
  static app::Options road(const std::string& run) {
    std::filesystem::remove_all(dir(run));
    app::Options options;
    options.headless = true;
    options.ads = "off";
    options.dataDir = dir(run).string();
    options.hash = true;
    options.presses = {{"PlayButton", 3.0},       {"Level1Button", 3.3}, {"ChooseCarButton", 3.6},
                       {"CarPlayButton", 3.9},    {"OkObjectiveButton", 6.8}, {"PauseButton", 8.5},
                       {"PauseRestartButton", 8.8}, {"OkObjectiveButton", 11.8}};
    options.holds = {{platform::Key::W, 7.0, 1.2}, {platform::Key::D, 7.4, 0.5}, {platform::Key::W, 12.0, 1.0}};
    return options;
  }
  static constexpr int kGameFrames = 60 * 13;

  static void watchBuild(app::GameSession& session, BuildFrames& frames) {
    platform::Scene* shown = session.engine().scenes().activeScene();
    platform::GameObject* bar = shown ? shown->find("LoadingProgress") : nullptr;
    platform::GameObject* fill = shown ? shown->find("LoadingProgressFill") : nullptr;
    ++frames.count;
    if (bar && fill && bar->activeInHierarchy()) frames.bar.push_back(fill->getComponent<platform::Image>()->fillAmount());
  }
};

}  // namespace

TEST_F(SceneBuildOverFramesTest, PlaysTheSameGameAsLoadsAtOnceWithTheBarShowingTheBuild) {
  std::vector<uint64_t> hashes;
  std::vector<std::string> objects;
  std::string level;
  {  // gone before the other run starts: the game's singletons are class-level
    app::GameSession atOnce(road("at-once"), std::make_unique<platform::MemoryPreferencesBackend>());
    ASSERT_TRUE(atOnce.start());
    for (int i = 0; i < kGameFrames; ++i) atOnce.fixedFrame();
    hashes = atOnce.hashes();
    objects = describeScene(*atOnce.engine().scenes().activeScene());
    level = atOnce.engine().scenes().activeScene()->name();
  }

  GameConstants::ResetForTests();
  app::GameSession overFrames(road("over-frames"), std::make_unique<platform::MemoryPreferencesBackend>());
  ASSERT_TRUE(overFrames.start());
  overFrames.buildScenesOverFrames(std::chrono::microseconds(1));  // a piece a call, a new scene's first hooks too
  BuildFrames building;
  for (int frames = 0; frames < kGameFrames;) {
    const bool build = overFrames.engine().standingStill();  // building, or running a frame's starts on
    overFrames.fixedFrame();
    if (build) watchBuild(overFrames, building);
    else ++frames;
    ASSERT_LT(building.count, 10000) << "a build that never ends";
  }

  EXPECT_EQ(level, "GamePlay");
  EXPECT_EQ(overFrames.hashes(), hashes) << "the game went on as if every load had happened at once";
  const std::vector<std::string> built = describeScene(*overFrames.engine().scenes().activeScene());
  ASSERT_EQ(built.size(), objects.size()) << "as many objects";
  const auto [differs, expected] = std::mismatch(built.begin(), built.end(), objects.begin());
  EXPECT_TRUE(differs == built.end()) << "object " << (differs - built.begin()) << ": " << *differs << " against " << *expected;
  // Splash to menu, menu to level 1, the restart: the GamePlay loads take a frame per piece.
  EXPECT_GT(building.count, 2 * 8);
  ASSERT_GT(building.bar.size(), 8u) << "the bar is shown while GamePlay builds";
  for (size_t i = 0; i < building.bar.size(); ++i) {
    EXPECT_GE(building.bar[i], 0.0f);
    EXPECT_LT(building.bar[i], 1.0f) << "never full before the scene is in place";
    if (i > 0 && building.bar[i] < building.bar[i - 1]) {
      EXPECT_EQ(building.bar[i], 0.0f) << "only a new build starts again";
    }
  }
  EXPECT_GT(*std::max_element(building.bar.begin(), building.bar.end()), 0.7f);
}
