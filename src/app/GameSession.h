#pragma once
#include <memory>
#include <string>

#include "app/AppServices.h"
#include "app/CommandLine.h"
#include "platform/core/Engine.h"
#include "platform/input/ScriptedInput.h"
#include "platform/services/AppQuit.h"
#include "platform/ui/UiSystem.h"

namespace platform {
class OpenAlMixer;
class UrlOpener;
}

namespace app {

/// The game as every app runs it: the engine with its services, the UI and the scripted
/// presses of the options (due by unscaled time), and the first scene.
class GameSession {
 public:
  /// With `sound`, the game plays through OpenAL (silent, with a log line, when there is no device).
  GameSession(const Options& options, std::unique_ptr<platform::PreferencesBackend> prefs, bool sound = false);
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  platform::Engine& engine() { return *engine_; }
  platform::UiSystem& ui() { return *ui_; }
  /// Loads the first scene; false (said in the log) when it is not registered.
  bool start();
  /// One frame of `seconds` of real time, clamped to 0.1 s so that a stall does not leap ahead.
  void frame(double seconds);
  /// One fixed 1/60 s frame, as headless runs and screenshots step.
  void fixedFrame();
  /// Pauses the level being played through its own pause dialog; nothing when none is played.
  void pauseLevel();
  /// Where the game's web addresses go; headless runs and screenshots open none.
  void setUrlOpener(std::unique_ptr<platform::UrlOpener> opener);
  /// Holds every sound (window or page hidden) or lets them go on.
  void setSoundPaused(bool paused);
  /// True once the game asked to quit.
  bool quitRequested() const { return quit_.requested(); }
  /// The window or page size in pixels, for layout and projection.
  void setScreenSize(int width, int height);

  static constexpr double kMaxFrameSeconds = 0.1;

 private:
  Options options_;
  std::unique_ptr<platform::Engine> engine_;
  std::unique_ptr<AppServices> services_;
  std::unique_ptr<platform::UrlOpener> urlOpener_;
  std::unique_ptr<platform::OpenAlMixer> sound_;
  platform::RecordingAppQuit quit_;
  platform::ScriptedInput script_;
  std::unique_ptr<platform::UiSystem> ui_;
};

}  // namespace app
