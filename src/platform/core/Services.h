#pragma once

namespace platform {

class AdService;
class AnalyticsService;
class UrlOpener;
class AppQuit;
class AudioMixer;

/// The services behind interfaces. The app (or a test fixture) picks each implementation and
/// keeps it alive longer than the engine; none is owned here.
struct Services {
  AdService* ads = nullptr;
  AnalyticsService* analytics = nullptr;
  UrlOpener* urlOpener = nullptr;
  AppQuit* quit = nullptr;
  AudioMixer* audio = nullptr;
};

}  // namespace platform
