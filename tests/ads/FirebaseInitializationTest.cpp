/*
 * Checks that a Firebase component asks its analytics service for one dependency check per scene
 * load and acts on the answer from the main thread. The fixture puts a fake in the service's
 * place; runCheck loads the scene, completes the check from a second thread and then runs a frame
 * in which the answer can be handled. The tests read the fake's counters and the captured log
 * afterwards: an available status starts the default instance silently, while the other four write
 * one error line and start nothing.
 */
#include <gtest/gtest.h>

#include <thread>

#include "ads/FirebaseInitialization.h"
#include "common/EngineFixture.h"
#include "platform/services/FakeAnalyticsService.h"

using platform::DependencyStatus;

namespace {

class FirebaseInitializationTest : public testing_support::EngineFixture {
 public:
  FirebaseInitializationTest() { engine->services().analytics = &analytics; }

  /// Starts the component, then completes the check on a thread of its own, as the service may.
  void runCheck(DependencyStatus status) {
    loadScene("Start", [](platform::Scene& s) { s.createObject("Firebase").addComponent<FirebaseInitialization>(); });
    logs->clear();  // the scene manager's line
    step();
    analytics.setStatus(status);
    const int sink = engine->log().addSink([this](const platform::LogLine&) {
      linesOffThread += std::this_thread::get_id() != mainThread;
    });
    // The join orders the thread's work before what follows, so linesOffThread can be a plain int.
    // The step after it gives the main thread a frame in which to answer.
    std::thread([this] { analytics.completeDependencyChecks(); }).join();
    step();
    engine->log().removeSink(sink);
  }

  platform::FakeAnalyticsService analytics;
  const std::thread::id mainThread = std::this_thread::get_id();
  int linesOffThread = 0;  ///< the log is the main thread's: the check's thread must not write to it
};

TEST_F(FirebaseInitializationTest, AvailableStartsTheDefaultInstanceAndWritesNothing) {
  runCheck(DependencyStatus::Available);
  EXPECT_EQ(analytics.checksRequested(), 1);
  EXPECT_EQ(analytics.defaultInstanceCalls(), 1);
  EXPECT_TRUE(logs->lines().empty());
}

TEST_F(FirebaseInitializationTest, UnavailableWritesOneErrorLineWithTheStatusName) {
  struct Case {
    DependencyStatus status;
    const char* line;
  };
  const Case cases[] = {
      {DependencyStatus::UnavailableDisabled, "Could not resolve all Firebase dependencies: UnavailableDisabled"},
      {DependencyStatus::UnavailableMissing, "Could not resolve all Firebase dependencies: UnavailableMissing"},
      {DependencyStatus::UnavailableUpdaterequired,
       "Could not resolve all Firebase dependencies: UnavailableUpdaterequired"},
      {DependencyStatus::UnavailableOther, "Could not resolve all Firebase dependencies: UnavailableOther"},
  };
  for (const auto& c : cases) {
    // The fake has to be attached again to each new engine. The fake itself is kept, so its count
    // of default instances at the end covers all four statuses.
    resetEngine();
    engine->services().analytics = &analytics;
    runCheck(c.status);
    ASSERT_EQ(logs->lines().size(), 1u) << c.line;
    EXPECT_EQ(logs->lines()[0].level, platform::LogLevel::Error);
    EXPECT_EQ(logs->lines()[0].text, c.line);
  }
  EXPECT_EQ(analytics.defaultInstanceCalls(), 0);
  EXPECT_EQ(linesOffThread, 0);
}

TEST_F(FirebaseInitializationTest, ChecksAgainEachTimeItsSceneLoads) {
  runCheck(DependencyStatus::Available);
  runCheck(DependencyStatus::Available);
  EXPECT_EQ(analytics.checksRequested(), 2);
}

}  // namespace
