#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/GameSession.h"
#include "common/SharedGlContext.h"
#include "platform/core/Scene.h"
#include "platform/storage/Preferences.h"
#include "render/OffscreenTarget.h"
#include "render/Renderer.h"
#include "state/GameConstants.h"
#include "support/AllocationCounter.h"

namespace {

using platform::GamepadAxis;
using platform::GamepadButton;
using platform::Key;
using testing_support::AllocationCounter;

// The frame of the window and of the page as the apps run it: the events of the frame fed to
// the input (keys, the cursor and its button), the pad read every frame, the screen's size set,
// the session's frame of the real time since the last one (never quite 1/60 s), and the drawing.
// In a level in play and in the menu, once warm, it allocates nothing.
class SteadyWindowFrameTest : public ::testing::Test {
 public:
  static constexpr int kWidth = 320, kHeight = 180;

  SteadyWindowFrameTest() {
    GameConstants::ResetForTests();
    dir = std::filesystem::path(::testing::TempDir()) /
          ("window-frame-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
  }
  ~SteadyWindowFrameTest() override {
    session.reset();
    GameConstants::ResetForTests();
    std::filesystem::remove_all(dir);
  }
  void SetUp() override {
    std::string error;
    if (!testing_support::sharedGlContext(error) || !target.create(kWidth, kHeight, error) || !renderer.init(error))
      GTEST_SKIP() << "no offscreen GLES 3 context: " << error;
  }

  void start(const std::string& scene) {
    app::Options options;
    options.ads = "off";
    options.dataDir = dir.string();
    options.scene = scene;
    options.level = scene == "GamePlay" ? 1 : 0;
    session = std::make_unique<app::GameSession>(options, std::make_unique<platform::MemoryPreferencesBackend>());
    ASSERT_TRUE(session->start());
  }
  platform::Input& input() { return session->engine().input(); }

  /// One frame of the window: frame `n` of a run, its events fed first.
  void windowFrame(int n) {
    feedEvents(n);
    // The pad is read every frame, none plugged in.
    for (GamepadAxis axis : {GamepadAxis::LeftX, GamepadAxis::LeftY, GamepadAxis::RightX, GamepadAxis::RightY})
      input().setGamepadAxis(axis, 0.0f);
    for (int b = 0; b < int(platform::kGamepadButtonCount); ++b) input().setGamepadButton(GamepadButton(b), false);
    session->setScreenSize(kWidth, kHeight);
    static constexpr double kFrameSeconds[] = {1.0 / 60, 1.0 / 58, 1.0 / 144, 1.0 / 30, 1.0 / 61, 0.021};
    session->frame(kFrameSeconds[n % 6]);
    target.bind();
    renderer.drawFrame(session->engine(), kWidth, kHeight);
  }
  /// Keys walk the hero about (and step through the menu), the cursor slides over the screen,
  /// and its button drags now and then from a corner where nothing is to click, as a player's
  /// hands do.
  void feedEvents(int n) {
    static constexpr Key kKeys[] = {Key::W, Key::A, Key::S, Key::D, Key::Space, Key::C, Key::Up, Key::Left};
    const Key key = kKeys[(n / 12) % 8];
    if (n % 12 == 0) input().setKey(key, true);
    if (n % 12 == 6) input().setKey(key, false);
    const glm::vec2 corner(12.0f, float(kHeight) * 0.5f);
    if (n % 40 == 20) input().pointerDown(0, corner);
    const glm::vec2 cursor = n % 40 >= 20 && n % 40 < 28 ? corner + glm::vec2(float(n % 40 - 20) * 4.0f, 0.0f)
                                                       : glm::vec2(float(n * 7 % kWidth), float(n * 3 % kHeight));
    input().pointerMove(0, cursor);
    if (n % 40 == 27) input().pointerUp(0, cursor);
  }
  void expectNoAllocationOverSteadyFrames(const std::string& what) {
    int n = 0;
    for (; n < 90; ++n) windowFrame(n);
    AllocationCounter counter;
    for (const int end = n + 300; n < end; ++n) windowFrame(n);
    EXPECT_EQ(counter.count(), 0u) << what << ": " << counter.bytes() << " bytes over 300 frames";
    EXPECT_GT(renderer.stats().uiVertices, 0u) << what;
  }

  std::filesystem::path dir;
  std::unique_ptr<app::GameSession> session;
  render::OffscreenTarget target;
  render::Renderer renderer;
};

TEST_F(SteadyWindowFrameTest, ALevelInPlayAllocatesNothing) {
  start("GamePlay");
  for (int i = 0; i < 30; ++i) session->fixedFrame();
  ASSERT_TRUE(session->ui().click("OkObjectiveButton"));
  const double countdownBefore = session->engine().time().time();
  expectNoAllocationOverSteadyFrames("level 1");
  EXPECT_TRUE(renderer.stats().world) << "the world was drawn";
  EXPECT_GT(session->engine().time().time() - countdownBefore, 4.0) << "the level ran";
}

TEST_F(SteadyWindowFrameTest, TheMainMenuAllocatesNothing) {
  start("MainMenu");
  expectNoAllocationOverSteadyFrames("main menu");
}

}  // namespace
