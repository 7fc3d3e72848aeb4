#include <gtest/gtest.h>

#include <functional>
#include <string_view>
#include <string>
#include <vector>

#include "common/CountingMixer.h"
#include "common/MainMenuFixture.h"
#include "common/PressesInTurn.h"
#include "common/SharedGlContext.h"
#include "render/OffscreenTarget.h"
#include "platform/services/SimulatedAdNetwork.h"
#include "render/Renderer.h"
#include "support/AllocationCounter.h"

namespace {

using testing_support::AllocationCounter;

// Drawing a steady frame allocates nothing on the game's thread: text layout, UI batches and the
// world's instance lists reuse their buffers. Drawn offscreen, small; skipped where no GLES 3
// context can be had.
class SteadyDrawAllocationTest : public testing_support::MainMenuFixture {
 public:
  static constexpr int kWidth = 320, kHeight = 180;
  static constexpr int kWarmUpFrames = 10;
  static constexpr int kCountedFrames = 60;

  void SetUp() override {
    std::string error;
    if (!testing_support::sharedGlContext(error) || !target.create(kWidth, kHeight, error) || !renderer.init(error))
      GTEST_SKIP() << "no offscreen GLES 3 context: " << error;
    engine->screen() = {kWidth, kHeight};
  }
  void frame() {
    step();
    target.bind();
    renderer.drawFrame(*engine, kWidth, kHeight);
  }
  void expectNoAllocationWhileDrawing(const std::string& what) {
    for (int i = 0; i < kWarmUpFrames; ++i) frame();
    AllocationCounter counter;
    for (int i = 0; i < kCountedFrames; ++i) frame();
    EXPECT_EQ(counter.count(), 0u) << what << ": " << counter.bytes() << " bytes over " << kCountedFrames
                                   << " drawn frames";
    EXPECT_GT(renderer.stats().uiVertices, 0u) << what << ": the frame drew no interface";
  }

  render::OffscreenTarget target;
  render::Renderer renderer;
};

TEST_F(SteadyDrawAllocationTest, ALevelInPlayTheObjectiveAndTheMenuDrawWithoutAllocating) {
  startLevel(1);
  expectNoAllocationWhileDrawing("objective dialog");
  ASSERT_TRUE(click("OkObjectiveButton"));
  expectNoAllocationWhileDrawing("level in play");
  ASSERT_TRUE(engine->scenes().loadNow(content::kMainMenuScene));
  expectNoAllocationWhileDrawing("main menu");
}

// Drawn frames in which the player presses keys and buttons and moves the pointer: the HUD's
// countdown text changing every second, the minimap and the marker following the hero, the
// touch stick, and the menus' pages, highlights and texts as they change, all laid out and
// batched into kept buffers.
using DrawnPresses = testing_support::PressScenario;

class SteadyDrawPressCases;
struct DrawnPressCase {
  const char* name;
  std::function<DrawnPresses(SteadyDrawPressCases&)> setUp;
};
void PrintTo(const DrawnPressCase& c, std::ostream* out) { *out << c.name; }

class SteadyDrawPressCases : public SteadyDrawAllocationTest, public ::testing::WithParamInterface<DrawnPressCase> {
 public:
  static constexpr int kFramesEachPress = 10;
  static constexpr int kPressedFrames = 150;  // over two seconds: the countdown moves on twice
  std::vector<testing_support::Press> keys(std::initializer_list<platform::Key> keys) {
    return testing_support::keyPresses(engine->input(), keys);
  }
  testing_support::Press tap(const std::string& control) {
    return testing_support::tapOn(engine->input(), ui, 0, control);
  }
  testing_support::Press slide(int finger, glm::vec2 at, glm::vec2 by) {
    return testing_support::pointerSlide(engine->input(), finger, at, by);
  }
  /// The text of the named object as a figure, read without looking it up or copying it.
  std::function<float()> textOf(const std::string& name) {
    const platform::Text* text = &component<platform::Text>(name);
    return [text] { return float(std::hash<std::string_view>{}(text->text) % 1000003u); };
  }

  // The clicks' sounds go to a mixer that only counts them (the recording fake keeps each).
  SteadyDrawPressCases() { engine->services().audio = &sounds; }
  ~SteadyDrawPressCases() override {
    engine->scenes().unloadAll();
    engine->services().audio = &mixer;
  }
  testing_support::CountingMixer sounds;
};

TEST_P(SteadyDrawPressCases, PressingWhileDrawingAllocatesNothing) {
  const DrawnPresses scenario = GetParam().setUp(*this);
  ASSERT_FALSE(HasFatalFailure());
  auto drawn = [this] { frame(); };
  testing_support::pressInTurn(scenario.presses, kWarmUpFrames * 4, kFramesEachPress, drawn);
  AllocationCounter counter;
  const int changes = testing_support::pressInTurnWatching(scenario, kPressedFrames, kFramesEachPress, drawn);
  EXPECT_EQ(counter.count(), 0u) << counter.bytes() << " bytes over " << kPressedFrames << " drawn frames";
  EXPECT_GE(changes, 2) << "the frames changed what the screen says";
  EXPECT_GT(renderer.stats().uiVertices, 0u);
}

using platform::Key;

const DrawnPressCase kDrawnPressCases[] = {
    {"ALevelInPlayByTheKeys",
     [](SteadyDrawPressCases& t) {
       t.playLevel(1);
       return DrawnPresses{t.keys({Key::W, Key::A, Key::D, Key::S, Key::Left, Key::Right, Key::Space, Key::C}),
                           t.textOf("TimerText")};
     }},
    {"ALevelInPlayByTouch",
     [](SteadyDrawPressCases& t) {
       t.engine->input().setControlMode(platform::Input::kControlTouch);
       t.engine->input().layoutTouchControls(SteadyDrawPressCases::kWidth, SteadyDrawPressCases::kHeight);
       t.playLevel(1);
       return DrawnPresses{{t.slide(1, {40, 40}, {2, 1}), t.slide(2, {250, 120}, {-3, 0})}, t.textOf("TimerText")};
     }},
    {"LevelSelection",
     [](SteadyDrawPressCases& t) {
       t.openLevels();
       const platform::GameObject* strip = t.levels().levelImage_Child;
       return DrawnPresses{{t.tap("LevelNextButton"), t.tap("LevelPrevButton"), t.slide(0, {100, 100}, {3, 2})},
                           [strip] { return strip->localPosition().x; }};
     }},
    {"TheSettingsPages",
     [](SteadyDrawPressCases& t) {
       t.openSettings();
       const platform::GameObject* pages = &t.object("SettingsPages");
       return DrawnPresses{{t.tap("DisplayTab"), t.tap("ControlsTab"), t.tap("TouchTab"), t.tap("SoundTab")},
                           testing_support::shownChildOf(*pages)};
     }},
};

INSTANTIATE_TEST_SUITE_P(InPlayAndInTheMenus, SteadyDrawPressCases, ::testing::ValuesIn(kDrawnPressCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A full-screen ad over the level, with the banner, draws without allocating too.
TEST_F(SteadyDrawAllocationTest, AnAdOnScreenDrawsWithoutAllocating) {
  platform::AdNetworkSettings settings;
  settings.initDelay = 0.1;
  settings.loadLatencyMin = settings.loadLatencyMax = 0.1;
  settings.fillRate = 1.0;
  settings.displayFailureRate = 0.0;
  settings.interstitialSeconds = 100.0;  // on screen for all the frames counted
  platform::SimulatedAdNetwork network(engine->events(), engine->time(), settings);
  engine->addSystem(network);
  startLevel(1);
  network.initializeSdk();
  step(12);
  network.loadInterstitial("inter");
  network.createBanner("banner", platform::BannerPosition::TopCenter);
  network.showBanner("banner");
  step(12);
  network.showInterstitial("inter", "level", "");
  step(2);
  ASSERT_TRUE(network.overlay().fullScreen);
  ASSERT_TRUE(network.overlay().banner);
  expectNoAllocationWhileDrawing("interstitial and banner");
  engine->scenes().unloadAll();
  engine->removeSystem(network);
  network.stop();
}

}  // namespace
