#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AppServices.h"
#include "app/AutoplayBot.h"
#include "app/CommandLine.h"
#include "content/Scenes.h"
#include "platform/core/Engine.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputReplay.h"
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
  /// Loads the first scene; false (said in the log) when it is not registered. After
  /// buildScenesOverFrames, a first scene other than the splash is built over the next calls.
  bool start();
  /// One frame of `seconds` of real time, clamped to 0.1 s so that a stall does not leap ahead,
  /// and to a 60th of a second right after a call in which the game stood still (a build);
  /// the sound's work of the frame included, from the second call on (the first is shown the
  /// sooner for it).
  void frame(double seconds);
  /// The last call of frame() put a newly built scene in place, or ran on its first frame,
  /// which has not ended yet. Its drawing may wait: the screen keeps the frame drawn last (the
  /// old scene under its loading overlay), so that the new scene's first draw, its heaviest,
  /// does not add to the work of the call that puts it in place, and the scene is first shown
  /// as its first frame leaves it (its cameras placed), not halfway through.
  bool newSceneJustInPlace() const { return newSceneInPlace_; }
  /// The sound output's work of a drawn frame: making a few milliseconds of samples, starting
  /// the voices whose clips are ready.
  void updateSound();
  /// One fixed 1/60 s frame, as headless runs and screenshots step.
  void fixedFrame();
  /// Scenes loaded from now on are built over the following drawn frames, about `budget` of
  /// work each, behind the old scene's loading overlay, whose bar shows how far the build is;
  /// the game's frames wait meanwhile, so it plays exactly as with a load at once. The drawn
  /// frames also make, one piece a frame, what the next level load needs and the game does not
  /// change (content::gamePlayWorkAhead), from the second on. For the window and the page;
  /// headless runs load at once.
  void buildScenesOverFrames(std::chrono::microseconds budget = kBuildBudget);
  /// Some of that work ahead is still to be done in the coming frames.
  bool workAheadPending() const { return workAheadDone_ < workAhead_.size(); }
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
  /// Presses a button by name, as scripts and the bot do; a recording keeps the press.
  void press(const std::string& button);

  /// The replay being played (its settings already taken into the options); null when none.
  const platform::InputReplay* replay() const { return replay_.get(); }
  /// Writes the recorded input to the options' record file; empty, or what went wrong.
  std::string saveRecording();
  /// The autoplay bot; null without the autoplay option.
  const AutoplayBot* autoplay() const { return bot_.get(); }
  /// The state hashes taken so far (every 60 fixed frames with the hash option).
  const std::vector<uint64_t>& hashes() const { return hashes_; }

  static constexpr double kMaxFrameSeconds = 0.1;
  /// At most this long is the frame after a call in which the game stood still: one frame of a
  /// 60 Hz display, as a fixed frame is.
  static constexpr double kFrameAfterBuildSeconds = 1.0 / 60.0;
  /// A drawn frame's share of a scene's build: well inside a frame even on a slow phone.
  static constexpr std::chrono::milliseconds kBuildBudget{8};

 private:
  Options options_;
  std::unique_ptr<platform::Engine> engine_;
  std::unique_ptr<AppServices> services_;
  std::unique_ptr<platform::UrlOpener> urlOpener_;
  std::unique_ptr<platform::OpenAlMixer> sound_;
  platform::RecordingAppQuit quit_;
  platform::ScriptedInput script_;
  std::unique_ptr<platform::UiSystem> ui_;
  std::unique_ptr<AutoplayBot> bot_;
  std::unique_ptr<platform::InputRecorder> recorder_;
  std::unique_ptr<platform::InputReplay> replay_;
  std::string replayError_;
  int64_t fixedFrames_ = 0;
  int64_t framesRun_ = 0;  // calls of frame()
  bool stoodStill_ = false;  // the last call of frame() built or started on instead of beginning a frame
  bool newSceneInPlace_ = false;
  std::vector<uint64_t> hashes_;
  std::vector<content::WorkAhead> workAhead_;
  size_t workAheadDone_ = 0;

  void loadReplay();
  void showBuildProgress();
  void doWorkAhead();
};

}  // namespace app
