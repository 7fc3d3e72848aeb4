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
    std::thread([this] { analytics.completeDependencyChecks(); }).join();
    step();
  }

  platform::FakeAnalyticsService analytics;
};

TEST_F(FirebaseInitializationTest, AvailableStartsTheDefaultInstanceAndWritesNothing) {
  runCheck(DependencyStatus::Available);
  EXPECT_EQ(analytics.checksRequested(), 1);
  EXPECT_EQ(analytics.defaultInstanceCalls(), 1);
  EXPECT_TRUE(logs->lines().empty());
}

TEST_F(FirebaseInitializationTest, UnavailableWritesOneErrorLineWithTheStatusName) {
  for (auto status : {DependencyStatus::UnavailableMissing, DependencyStatus::UnavailableUpdaterequired}) {
    resetEngine();
    engine->services().analytics = &analytics;
    runCheck(status);
    ASSERT_EQ(logs->lines().size(), 1u);
    EXPECT_EQ(logs->lines()[0].level, platform::LogLevel::Error);
    EXPECT_EQ(logs->lines()[0].text,
              "Could not resolve all Firebase dependencies: " + platform::dependencyStatusName(status));
  }
  EXPECT_EQ(analytics.defaultInstanceCalls(), 0);
  EXPECT_EQ(platform::dependencyStatusName(DependencyStatus::UnavailableMissing), "UnavailableMissing");
}

TEST_F(FirebaseInitializationTest, ChecksAgainEachTimeItsSceneLoads) {
  runCheck(DependencyStatus::Available);
  runCheck(DependencyStatus::Available);
  EXPECT_EQ(analytics.checksRequested(), 2);
}

}  // namespace
