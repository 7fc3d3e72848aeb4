#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/AppServices.h"
#include "common/GamePlayFixture.h"
#include "content/AdServicesObject.h"
#include "frontend/GameUtilities.h"

namespace {

/// The services as the program builds them from its options, behind the real gameplay scene.
class AppServicesTest : public testing_support::GamePlayFixture {
 public:
  AppServicesTest() {
    // One folder per test: ctest runs them side by side.
    dir = std::filesystem::path(::testing::TempDir()) /
          ("app-services-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
  }
  ~AppServicesTest() override {
    GameUtilities::rateUsUrl.clear();
    GameUtilities::moreAppsUrl.clear();
    std::filesystem::remove_all(dir);
  }

  /// Plays 20 s of level 1 with the services built from `--ads <ads>`, then lets them go.
  void playWithAds(const char* adsOption, bool network) {
    app::Options options;
    options.ads = adsOption;
    options.dataDir = dir.string();
    {
      app::AppServices services(options, *engine);
      content::buildAdServices(engine->scenes());
      EXPECT_EQ(services.adNetwork() != nullptr, network);
      // No network system: nothing draws an ad overlay or takes the player's presses.
      EXPECT_EQ(engine->system<platform::SimulatedAdNetwork>() != nullptr, network);
      playLevel(1);
      runFor(20.0);
      EXPECT_EQ(logs->count("************* SDK Initialzed ************"), network ? 1 : 0);
      EXPECT_EQ(MaxManager::IsVideoLoaded(), network);
      EXPECT_FALSE(GameConstants::isGameOver);
      EXPECT_LT(countdown().timeLeft, 281.0f);
      engine->scenes().unloadAll();  // the scenes let go of the services first
      services.stop();
    }
    engine->services().ads = &ads;
    engine->services().analytics = nullptr;
    std::ifstream in(dir / "analytics.jsonl");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str().find("\"ad_impression\"") != std::string::npos, network);
  }

  std::filesystem::path dir;
};

TEST_F(AppServicesTest, AdsOffMeansNoNetworkNoRequestsNoImpressionsAndTheLevelPlaysOn) {
  playWithAds("off", false);
  EXPECT_TRUE(ads.calls().empty());
}

TEST_F(AppServicesTest, AdsOnRunTheSimulatedNetworkBehindTheSameLevel) {
  playWithAds("init_delay=0.1,fill_rate=1,load_latency_max=0.5", true);
}

}  // namespace
