#include "ads/FirebaseInitialization.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/services/AnalyticsService.h"

void FirebaseInitialization::onStart() {
  platform::AnalyticsService* analytics = scene().services().analytics;
  if (!analytics) return;
  platform::EventQueue* mainThread = &scene().engine().events();
  platform::Log* log = &this->log();
  // The continuation may run on any thread, after this component is gone: it holds only the
  // service and the engine's queue and log. The log belongs to the main thread, so the error
  // line is handed over to it rather than written from the check's thread.
  analytics->checkAndFixDependenciesAsync([analytics, mainThread, log](platform::DependencyStatus status) {
    if (status == platform::DependencyStatus::Available) {
      analytics->defaultInstance();
      return;
    }
    std::string line = "Could not resolve all Firebase dependencies: " + platform::dependencyStatusName(status);
    mainThread->post([log, line] { log->error(line); });
  });
}
