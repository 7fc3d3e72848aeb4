#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ads/MaxListener.h"
#include "common/GamePlayFixture.h"
#include "content/AdServicesObject.h"
#include "platform/services/AdRevenueReport.h"
#include "platform/services/FakeAnalyticsService.h"
#include "platform/services/LocalAnalytics.h"
#include "platform/services/SimulatedAdNetwork.h"

using platform::AdNetworkSettings;
using testing_support::GamePlayFixture;

namespace {

/// The gameplay scene with the simulated ad network behind the facade and the run's one
/// listener in the persistent scene, as the app builds it.
class AdScenarioTest : public GamePlayFixture {
 public:
  ~AdScenarioTest() override { stopNetwork(); }

  void startNetwork(AdNetworkSettings settings) {
    net = std::make_unique<platform::SimulatedAdNetwork>(engine->events(), engine->time(), settings);
    engine->addSystem(*net);
    engine->services().ads = net.get();
    engine->services().analytics = &analytics;
    content::buildAdServices(engine->scenes());
  }
  /// The scenes let go of the network before it stops, and nothing it raised is left queued.
  void stopNetwork() {
    if (!net) return;
    auto& persistent = engine->scenes().persistentScene();
    if (auto* ads = persistent.find(content::kAdServicesObject)) persistent.destroy(*ads);
    loadScene("Empty", [](platform::Scene&) {});
    step();
    engine->removeSystem(*net);
    net->stop();
    engine->events().drain();
    net.reset();
  }
  /// The unscaled times of the log lines that begin with `text`.
  std::vector<double> timesOf(const std::string& text) const {
    std::vector<double> out;
    for (const auto& line : logs->lines())
      if (line.text.rfind(text, 0) == 0) out.push_back(line.time);
    return out;
  }
  /// Runs the countdown out with a rewarded video ready, so the revive is offered.
  void runOutOfTime() {
    countdown().startTimer(1.0f);
    runFor(1.5);
  }

  std::unique_ptr<platform::SimulatedAdNetwork> net;
  platform::FakeAnalyticsService analytics;
};

AdNetworkSettings instantAds() {
  AdNetworkSettings s;
  s.initDelay = 0.1;
  s.loadLatencyMin = 0.0;
  s.loadLatencyMax = 0.0;
  s.fillRate = 1.0;
  s.displayFailureRate = 0.0;
  s.rewardedSeconds = 5.0;
  return s;
}

TEST_F(AdScenarioTest, WithNoFillTheLevelPlaysOnAndALoadIsAskedForEveryTwoAndAHalfSeconds) {
  auto s = instantAds();
  s.fillRate = 0.0;
  startNetwork(s);
  playLevel(1);
  runFor(20.0);
  const double end = engine->time().unscaledTime();
  // Each failure asks again 2.5 s after it reached the game, and the answer comes a frame later.
  // The start-up and the gameplay scene each asked once, so two such chains run side by side.
  for (const char* line : {"Interstitial failed to load with error code: ", "Rewarded ad failed to load with error code: "}) {
    const auto failures = timesOf(line);
    ASSERT_GE(failures.size(), 14u) << line;
    for (double t : failures) {
      if (t + 2.6 > end) break;
      const bool followed = std::any_of(failures.begin(), failures.end(),
                                        [&](double u) { return std::abs(u - (t + 2.5 + 1.0 / 60)) < 1e-6; });
      EXPECT_TRUE(followed) << line << " at " << t;
    }
    EXPECT_EQ(std::count_if(failures.begin(), failures.end(), [](double t) { return t < 2.5; }), 2) << line;
  }
  EXPECT_FALSE(GameConstants::isGameOver);
  EXPECT_TRUE(GameConstants::isGameStarted);
  EXPECT_LT(countdown().timeLeft, 281.0f);
  EXPECT_FALSE(net->overlay().fullScreen);
}

TEST_F(AdScenarioTest, AReviveWatchedToTheEndGivesSixtySecondsOnce) {
  startNetwork(instantAds());
  playLevel(1);
  runFor(1.0);
  runOutOfTime();
  ASSERT_TRUE(shown("ReviveDialog"));
  ASSERT_TRUE(click("ReviveYesButton"));
  step();
  ASSERT_TRUE(net->overlay().fullScreen);
  runFor(5.5);
  EXPECT_EQ(logs->count("Rewarded ad received reward"), 1);
  EXPECT_EQ(logs->count("Rewarded ad dismissed"), 1);
  EXPECT_NEAR(countdown().timeLeft, 60.0f - 0.5f, 0.2f);
  EXPECT_TRUE(GameConstants::isGameStarted);
  EXPECT_FALSE(GameConstants::isGameOver);
  // The video's impression reached analytics as the rewarded format.
  bool rewardedImpression = false;
  for (const auto& e : analytics.events())
    rewardedImpression |= e.name == "ad_impression" && std::get<std::string>(e.parameters[3].value) == "REWARDED";
  EXPECT_TRUE(rewardedImpression);
}

TEST_F(AdScenarioTest, WhenEveryDisplayFailsNoRewardComesAndTheLevelRunsOnWithoutATimeLimit) {
  auto s = instantAds();
  s.displayFailureRate = 1.0;
  startNetwork(s);
  playLevel(1);
  runFor(1.0);
  ASSERT_TRUE(MaxManager::IsVideoLoaded());
  runOutOfTime();
  ASSERT_TRUE(shown("ReviveDialog"));
  ASSERT_TRUE(click("ReviveYesButton"));
  runFor(30.0);
  EXPECT_EQ(logs->count("Rewarded ad failed to display with error code: AdDisplayFailed"), 1);
  EXPECT_EQ(logs->count("Rewarded ad received reward"), 0);
  EXPECT_TRUE(MaxManager::IsVideoLoaded());  // reloaded 2.5 s after the failure
  // Neither revived nor failed: play goes on at normal speed with the countdown halted.
  EXPECT_FALSE(shown("ReviveDialog"));
  EXPECT_EQ(engine->time().timeScale(), 1.0f);
  EXPECT_FALSE(GameConstants::isGameOver);
  EXPECT_TRUE(countdown().stop);
  EXPECT_FALSE(net->overlay().fullScreen);
}

/// Left in the working folder after the run, for `motorcade --ads-report --data-dir ads-scenario`.
TEST_F(AdScenarioTest, ImpressionsOfAllThreeFormatsReachTheAnalyticsFileAndItsReport) {
  const std::filesystem::path dir = "ads-scenario";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  platform::LocalAnalytics file((dir / "analytics.jsonl").string());
  startNetwork(instantAds());
  engine->services().analytics = &file;
  playLevel(1);
  runFor(1.0);  // the banner has loaded and shows
  runOutOfTime();
  ASSERT_TRUE(click("ReviveYesButton"));
  runFor(6.0);  // the video runs to its end
  gameOver().LevelFailed();  // the failed panel shows an interstitial
  runFor(6.0);
  file.stop();
  engine->services().analytics = &analytics;

  std::ifstream in(dir / "analytics.jsonl");
  const auto report = platform::summariseAdRevenue(in);
  EXPECT_EQ(report.damagedLines, 0);
  for (const char* format : {"BANNER", "INTER", "REWARDED"}) {
    ASSERT_EQ(report.byFormat.count(format), 1u) << format;
    EXPECT_GE(report.byFormat.at(format).impressions, 1) << format;
    EXPECT_GT(report.byFormat.at(format).revenue, 0.0) << format;
  }
}

/// From the first scene to the level, every scene change keeps exactly one enabled listener, and
/// the start-up it finishes happens once.
TEST_F(AdScenarioTest, EveryScenesRunHasExactlyOneEnabledListener) {
  startNetwork(instantAds());
  auto enabledListeners = [this] {
    int n = 0;
    engine->scenes().forEachLive([&](platform::Scene& s) {
      for (auto* l : s.findComponents<MaxListener>()) n += l->isActiveAndEnabled();
    });
    return n;
  };
  ASSERT_TRUE(engine->scenes().loadNow(content::kSplashScene));
  EXPECT_EQ(enabledListeners(), 1);
  runFor(3.0);  // the splash hands over to the main menu
  ASSERT_EQ(engine->scenes().activeScene()->name(), content::kMainMenuScene);
  EXPECT_EQ(enabledListeners(), 1);
  playLevel(1);
  runFor(1.0);
  EXPECT_EQ(enabledListeners(), 1);
  EXPECT_EQ(logs->count("************* SDK Initialzed ************"), 1);
  EXPECT_EQ(logs->count("Creating Banner......."), 1);
}

/// Everything the ad flow writes, with the frame it came in.
std::vector<std::string> seededRun(AdScenarioTest& t, uint32_t seed) {
  AdNetworkSettings s;  // random latencies, fills and failures
  s.seed = seed;
  s.initDelay = 0.3;
  s.fillRate = 0.6;
  s.displayFailureRate = 0.3;
  s.rewardedSeconds = 3.0;
  t.startNetwork(s);
  GameConstants::ResetForTests();
  const int64_t firstFrame = t.engine->time().frameCount();
  std::vector<std::string> out;
  const int sink = t.engine->log().addSink([&](const platform::LogLine& line) {
    out.push_back(std::to_string(t.engine->time().frameCount() - firstFrame) + " " + line.text);
  });
  t.playLevel(1);
  for (int round = 0; round < 4; ++round) {
    t.runFor(4.0);
    if (MaxManager::IsVideoLoaded()) {
      t.runOutOfTime();
      t.click("ReviveYesButton");
    }
    t.runFor(4.0);
  }
  for (const auto& e : t.analytics.events())
    out.push_back(e.name + " " + std::to_string(std::get<double>(e.parameters[4].value)));
  t.stopNetwork();
  t.engine->log().removeSink(sink);
  t.logs->clear();
  t.analytics.clear();
  return out;
}

TEST_F(AdScenarioTest, TheSameSeedRaisesTheSameEventsAtTheSameFrames) {
  const auto first = seededRun(*this, 7);
  const auto second = seededRun(*this, 7);
  EXPECT_GT(first.size(), 15u);
  EXPECT_EQ(first, second);
}

}  // namespace
