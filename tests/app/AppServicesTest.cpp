#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/AppServices.h"
#include "common/GamePlayFixture.h"
#include "content/AdServicesObject.h"
#include "frontend/GameUtilities.h"
#include "platform/storage/StorageTestSupport.h"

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
      EXPECT_NE(engine->services().ads, &ads) << "the program's own ad service, not the fixture's fake";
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

TEST_F(AppServicesTest, AdsOffMeansNoNetworkNoImpressionsAndTheLevelPlaysOn) {
  playWithAds("off", false);
}

TEST_F(AppServicesTest, AdsOnRunTheSimulatedNetworkBehindTheSameLevel) {
  playWithAds("init_delay=0.1,fill_rate=1,load_latency_max=0.5", true);
}

// Settings files that are too large or no files at all are reported in one line each and left
// alone; the start neither blocks on a FIFO nor reads a device without end.
TEST_F(AppServicesTest, SettingsFilesThatAreNoFilesOrTooLargeAreReportedAndIgnored) {
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> make;
    const char* reason;
  } cases[] = {
      {"a FIFO", [](const std::filesystem::path& p) { ::mkfifo(p.c_str(), 0644); }, "not a regular file"},
      {"/dev/zero", [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); },
       "not a regular file"},
      {"17 MiB", [](const std::filesystem::path& p) { storage_test::writeBytes(p, std::string(17 << 20, '#')); },
       "larger than 16 MiB"},
  };
  for (const auto& c : cases)
    for (const char* file : {"ads.cfg", "services.cfg", "analytics.jsonl"}) {
      SCOPED_TRACE(std::string(c.what) + " as " + file);
      std::filesystem::remove_all(dir);
      std::filesystem::create_directories(dir);
      c.make(dir / file);
      const bool settings = std::string(file) != "analytics.jsonl";
      const std::string line = "Settings: " + std::string(file) + " is not read (" + c.reason + "); it is ignored and left as it is";
      const int code = storage_test::runInChild([&] {
        ::alarm(20);
        app::Options options;
        options.dataDir = dir.string();
        options.ads = "init_delay=0.1";
        int failed = 0;
        {
          app::AppServices services(options, *engine);
          if (!services.settings().testIdentifiers || !services.adNetwork()) failed |= 1;
          content::buildAdServices(engine->scenes());
          runFor(1.0);
          if (settings && logs->count(line) != 1) failed |= 2;
          engine->scenes().unloadAll();
          services.stop();
        }
        return failed;
      });
      EXPECT_EQ(code, 0) << "1: settings not the defaults, 2: no report line, -1: blocked";
      EXPECT_FALSE(std::filesystem::is_regular_file(dir / file) && std::string(c.what) != "17 MiB");
    }
}

}  // namespace
