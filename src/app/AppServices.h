#pragma once
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "platform/services/AdService.h"
#include "platform/services/LocalAnalytics.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/SimulatedAdNetwork.h"

namespace platform {
class Engine;
}

namespace app {

/// The user's data folder: --data-dir, else $XDG_DATA_HOME/motorcade, else ~/.local/share/motorcade.
std::string dataFolder(const Options& options);

/// The ad and analytics services of one run, built from the settings files in the data folder
/// (ads.cfg, services.cfg), the environment and the command line, and handed to the engine.
/// Problems with the settings are written to the engine's log at start-up; the key never is.
class AppServices {
 public:
  AppServices(const Options& options, platform::Engine& engine);
  ~AppServices();
  AppServices(const AppServices&) = delete;
  AppServices& operator=(const AppServices&) = delete;

  /// Stops the worker threads; call after the engine's shutdown and before the engine goes.
  void stop();

  /// Null when ads are off.
  platform::SimulatedAdNetwork* adNetwork() const { return network_.get(); }
  const platform::ServiceSettings& settings() const { return settings_; }

 private:
  platform::Engine& engine_;
  platform::ServiceSettings settings_;
  std::unique_ptr<platform::SimulatedAdNetwork> network_;
  std::unique_ptr<platform::NullAdService> noAds_;
  std::unique_ptr<platform::LocalAnalytics> analytics_;
};

/// `motorcade --ads-report`: impressions and revenue of the data folder's analytics.jsonl.
int runAdsReport(const Options& options);

}  // namespace app
