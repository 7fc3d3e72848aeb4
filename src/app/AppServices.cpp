/*
 * Builds the ad and analytics services of a run and lends them to the engine. The constructor
 * finds the data folder, reads services.cfg and copies the identifiers and links into class-level
 * fields, which must be filled before a scene uses them; then it reads ads.cfg and creates either
 * the simulated network or the null service, and last the analytics. The engine gets bare
 * pointers, while ownership stays with AppServices. runAdsReport is a separate path that just
 * reads back the analytics file.
 */
#include "app/AppServices.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "ads/MaxManager.h"
#include "frontend/GameUtilities.h"
#include "platform/core/Engine.h"
#include "platform/services/AdRevenueReport.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/RegularFile.h"

namespace app {

namespace {

/// A settings file's text; empty, with a log line, when it is too large or no regular file.
std::string readSettingsFile(const std::filesystem::path& path, platform::Log& log) {
  std::string text;
  const int error = platform::readRegularFile(path.string(), text);
  // A missing file is normal: ENOENT returns the empty text without a log line, as for an empty
  // file.
  if (error == 0 || error == ENOENT) return text;
  log.error("Settings: " + path.filename().string() + " is not read (" +
            (error == EFBIG ? "larger than 16 MiB" : platform::errorText(error)) + "); it is ignored and left as it is");
  return {};
}

std::string describe(const platform::AdNetworkSettings& s) {
  char text[200];
  std::snprintf(text, sizeof text, "fill rate %.2f, display failure rate %.2f, seed %u, reward %s",
                s.fillRate, s.displayFailureRate, s.seed, s.rewardBeforeClose ? "before close" : "after close");
  return text;
}

}  // namespace

std::string dataFolder(const Options& options) {
#ifdef __EMSCRIPTEN__
  // The browser's in-memory files; saved progress lives in local storage.
  if (options.dataDir.empty()) return "/tmp/motorcade";
#endif
  const std::string folder = platform::dataFolder(options.dataDir);
  // A folder relative to the working directory is the last resort, when platform::dataFolder finds
  // none.
  return folder.empty() ? "motorcade-data" : folder;
}

AppServices::AppServices(const Options& options, platform::Engine& engine) : engine_(engine) {
  auto& log = engine.log();
  const std::filesystem::path folder = dataFolder(options);
  std::error_code ignored;
  // The overload with an error code does not throw for a folder that cannot be created, so
  // start-up goes on to the settings.
  std::filesystem::create_directories(folder, ignored);

  auto loaded = platform::loadServiceSettings(readSettingsFile(folder / "services.cfg", log), "services.cfg",
                                              [](const char* name) { return std::getenv(name); });
  settings_ = loaded.settings;
  for (const auto& problem : loaded.problems) log.error("Settings: " + problem);
  MaxManager::MaxSdkKey = settings_.sdkKey;
  MaxManager::InterstitialAdUnitId = settings_.interstitialAdUnitId;
  MaxManager::RewardedAdUnitId = settings_.rewardedAdUnitId;
  MaxManager::BannerAdUnitId = settings_.bannerAdUnitId;
  GameUtilities::rateUsUrl = settings_.rateUsLink;
  GameUtilities::moreAppsUrl = settings_.moreAppsLink;
  GameUtilities::privacyUrl = settings_.privacyUrl;

  platform::AdNetworkSettings ads;
  // The file goes first and the command line second into the same struct, so that an option given
  // on the command line replaces the file's value.
  if (auto e = platform::applyAdNetworkSettings(readSettingsFile(folder / "ads.cfg", log), ads); !e.empty())
    log.error("Settings: ads.cfg: " + e + "; the file is ignored");
  // The command line was checked when it was parsed.
  platform::applyAdNetworkSettings(options.ads, ads);

  if (ads.enabled) {
    network_ = std::make_unique<platform::SimulatedAdNetwork>(engine.events(), engine.time(), ads,
                                                               settings_.testIdentifiers);
    // The engine now refers to the network both as a system and as its ad service, so stop() has
    // to take the system out before network_ is destroyed.
    engine.addSystem(*network_);
    engine.services().ads = network_.get();
    log.info("Ads: simulated network, " + describe(ads));
  } else {
    // With ads off the engine still gets a service object, so callers such as MaxManager run the
    // same code in both cases.
    noAds_ = std::make_unique<platform::NullAdService>();
    engine.services().ads = noAds_.get();
    log.info("Ads: off");
  }
  if (settings_.testIdentifiers)
    log.info("Ads: running with the marked test identifiers (no valid set of ad identifiers was given)");

  analytics_ = std::make_unique<platform::LocalAnalytics>((folder / "analytics.jsonl").string(),
                                                           settings_.analyticsStatus);
  engine.services().analytics = analytics_.get();
}

AppServices::~AppServices() { stop(); }

void AppServices::stop() {
  // The destructor calls this again after an explicit stop(), so the calls below have to bear
  // being repeated. A null network_ means ads are off.
  if (network_) {
    network_->stop();
    engine_.removeSystem(*network_);
  }
  if (analytics_) analytics_->stop();
}

int runAdsReport(const Options& options) {
  const std::filesystem::path path = std::filesystem::path(dataFolder(options)) / "analytics.jsonl";
  // This form is for the messages; the file itself is opened by the unchanged path.
  const std::string shown = platform::printable(path.string(), platform::Log::kMaxLineBytes);
  platform::AdRevenueReport report;
  if (const int error = platform::summariseAdRevenueFile(path.string(), report)) {
    std::fprintf(stderr, "motorcade: cannot read the analytics file %s: %s\n", shown.c_str(),
                 platform::errorText(error).c_str());
    return 1;
  }
  std::printf("Ad revenue in %s\n%s", shown.c_str(), platform::formatAdRevenueReport(report).c_str());
  return 0;
}

}  // namespace app
