#include "app/GameSession.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "content/AdServicesObject.h"
#include "content/LevelData.h"
#include "content/LoadingProgress.h"
#include "content/Scenes.h"
#include "content/SoundBank.h"
#include "app/StateHash.h"
#include "gameplay/GamePlayScript.h"
#include "gameplay/LoadingScript.h"
#include "platform/audio/OpenAlMixer.h"
#include "platform/storage/RegularFile.h"
#include "platform/services/UrlOpener.h"
#include "state/GameConstants.h"
#include "state/PlayerSettings.h"
#include "state/SceneNames.h"

namespace app {

namespace {

void printLine(const platform::LogLine& line) {
  std::printf("%s\n", platform::formatLogLine(line).c_str());
  std::fflush(stdout);
}

}  // namespace

GameSession::GameSession(const Options& options, std::unique_ptr<platform::PreferencesBackend> prefs, bool sound)
    : options_(options), engine_(std::make_unique<platform::Engine>(std::move(prefs))) {
  engine_->log().addSink(printLine);
  PlayerSettings::current = PlayerSettings::Load(engine_->prefs(), engine_->log());
  PlayerSettings::Apply(PlayerSettings::current, *engine_);
  if (sound) {
    sound_ = platform::OpenAlMixer::open(engine_->log());
    engine_->services().audio = sound_.get();
  }
  if (!options_.replay.empty()) loadReplay();
  services_ = std::make_unique<AppServices>(options_, *engine_);
  engine_->services().quit = &quit_;
  // The script (or a replay instead) feeds this frame's input, the recorder keeps it, and then
  // the UI turns presses into clicks.
  if (replay_) {
    engine_->addSystem(*replay_);
  } else {
    engine_->addSystem(script_);
    if (options_.autoplay != Autoplay::Off) {
      bot_ = std::make_unique<AutoplayBot>([this](const std::string& b) { press(b); },
                                           options_.autoplay == Autoplay::AllLevels);
      engine_->addSystem(*bot_);
    }
    if (!options_.record.empty()) {
      recorder_ = std::make_unique<platform::InputRecorder>();
      engine_->addSystem(*recorder_);
    }
  }
  ui_ = std::make_unique<platform::UiSystem>(*engine_);
  engine_->addSystem(*ui_);
  if (!replay_) {
    for (const ScriptedPress& scripted : options_.presses) {
      const std::string name = scripted.button;
      script_.at(scripted.seconds, [this, name] { press(name); });
    }
    for (const ScriptedHold& hold : options_.holds) script_.pressKey(hold.key, hold.seconds, hold.duration);
    for (const ScriptedAxis& axis : options_.axes) script_.setAxis(axis.axis, axis.value, axis.seconds, axis.duration);
  }
  content::registerScenes(engine_->scenes());
  content::buildAdServices(engine_->scenes());
  // Every sound is made in the spare milliseconds of the first frames, so none holds up the
  // frame that first plays it.
  if (sound_)
    for (const std::string& name : content::SoundBank::names()) sound_->prepare(*content::SoundBank::clip(name));
}

GameSession::~GameSession() {
  engine_->shutdown();  // the scenes let go of the services first
  services_->stop();
  engine_->services().audio = nullptr;
  engine_->services().urlOpener = nullptr;
}

void GameSession::setUrlOpener(std::unique_ptr<platform::UrlOpener> opener) {
  urlOpener_ = std::move(opener);
  engine_->services().urlOpener = urlOpener_.get();
}

void GameSession::setSoundPaused(bool paused) {
  if (sound_) sound_->setPaused(paused);
}

// The file's scene, level and ads stand unless the command line gives its own.
void GameSession::loadReplay() {
  std::string text;
  if (const int error = platform::readRegularFile(options_.replay, text)) {
    replayError_ = "Cannot read the replay " + options_.replay + ": " + platform::errorText(error);
    return;
  }
  std::string error;
  platform::InputRecording recording = platform::InputRecording::parse(text, error);
  if (!error.empty()) {
    replayError_ = "The replay " + options_.replay + " is not one: " + error;
    return;
  }
  if (options_.scene.empty()) options_.scene = recording.setting("scene");
  if (options_.level == 0) options_.level = std::clamp(std::atoi(recording.setting("level", "0").c_str()), 0, 10);
  if (options_.ads.empty()) options_.ads = recording.setting("ads");
  replay_ = std::make_unique<platform::InputReplay>(std::move(recording), [this](const std::string& b) { ui_->click(b); });
}

void GameSession::press(const std::string& button) {
  if (recorder_) recorder_->notePress(button);
  ui_->click(button);
}

std::string GameSession::saveRecording() {
  if (!recorder_) return "";
  platform::InputRecording& recording = recorder_->recording();
  if (!options_.scene.empty()) recording.setSetting("scene", options_.scene);
  if (options_.level > 0) recording.setSetting("level", std::to_string(options_.level));
  if (!options_.ads.empty()) recording.setSetting("ads", options_.ads);
  if (const int error = platform::replaceFile(options_.record, recording.toText()))
    return "Cannot write the recording " + options_.record + ": " + platform::errorText(error);
  return "";
}

bool GameSession::start() {
  if (!replayError_.empty()) {
    engine_->log().error(replayError_);
    return false;
  }
  // The bot plays levels: it starts in one, the first unless told.
  if (options_.autoplay != Autoplay::Off && options_.scene.empty()) {
    options_.scene = kGamePlayScene;
    if (options_.level == 0) options_.level = 1;
  }
  if (options_.level > 0) GameConstants::levelNo = options_.level;
  content::LevelFileOverride::clear();
  if (!options_.levelFile.empty()) {
    std::string text;
    if (const int error = platform::readRegularFile(options_.levelFile, text)) {
      engine_->log().error("Cannot read the level file " + options_.levelFile + ": " + platform::errorText(error));
      return false;
    }
    content::LevelFileOverride::level = options_.level;
    content::LevelFileOverride::file = std::filesystem::path(options_.levelFile).filename().string();
    content::LevelFileOverride::text = std::move(text);
  }
  const std::string first = options_.scene.empty() ? content::kSplashScene : options_.scene;
  platform::SceneManager& scenes = engine_->scenes();
  // With a build budget, a first scene other than the small splash (a level opened from the
  // address) is built over the following calls too, behind the title card and its loading bar;
  // the game's first frame comes after it, as after a load at once.
  if (scenes.buildBudget().count() > 0 && first != content::kSplashScene && scenes.hasScene(first)) {
    scenes.loadNow(content::kTitleScene);
    scenes.loadScene(first);
    scenes.applyPendingLoad();
    return true;
  }
  return scenes.loadNow(first);
}

void GameSession::frame(double seconds) {
  // The game stood still while the last call built or ran starts on: the frame after it owes
  // nothing for that time, where a burst of catch-up physics steps would make a level's first
  // frame the longest.
  if (stoodStill_) seconds = std::min(seconds, kFrameAfterBuildSeconds);
  stoodStill_ = engine_->standingStill();
  const auto began = std::chrono::steady_clock::now();
  const platform::Scene* shown = engine_->scenes().activeScene();
  engine_->frameSeconds(std::clamp(seconds, 0.0, kMaxFrameSeconds));
  newSceneInPlace_ = engine_->scenes().activeScene() != shown || (newSceneInPlace_ && engine_->standingStill());
  showBuildProgress();
  // Not in the first frame, which is shown the sooner for it.
  if (framesRun_++ == 0) return;
  doWorkAhead();
  // After a long game part the sound makes a piece only, leaving its uploads to a shorter frame.
  const bool longFrame = std::chrono::steady_clock::now() - began > kBuildBudget;
  if (sound_) sound_->update(longFrame ? 0.0 : platform::OpenAlMixer::kUpdateBudgetMs);
}

void GameSession::buildScenesOverFrames(std::chrono::microseconds budget) {
  engine_->scenes().setBuildBudget(budget);
  workAhead_ = content::gamePlayWorkAhead();
  workAheadDone_ = 0;
}

void GameSession::doWorkAhead() {
  if (workAheadDone_ >= workAhead_.size() || engine_->standingStill()) return;
  const auto until = std::chrono::steady_clock::now() + engine_->scenes().buildBudget();
  if (workAhead_[workAheadDone_](*engine_, until)) ++workAheadDone_;
}

void GameSession::showBuildProgress() {
  platform::SceneManager& scenes = engine_->scenes();
  if (scenes.building() && scenes.activeScene())
    content::LoadingProgress::showOn(*scenes.activeScene(), scenes.buildProgress());
}

void GameSession::updateSound() {
  if (sound_) sound_->update();
}

void GameSession::fixedFrame() {
  const bool building = engine_->standingStill();  // then the call builds or starts on, and is no frame
  engine_->fixedFrame();
  if (building) {
    showBuildProgress();
    return;
  }
  if (!options_.hash || ++fixedFrames_ % 60 != 0) return;
  hashes_.push_back(stateHash(*engine_));
  engine_->log().info("State hash at frame " + std::to_string(fixedFrames_) + ": " + hashText(hashes_.back()));
}

void GameSession::pauseLevel() {
  // Only a level in play: not before its objective is confirmed, not once it has ended, and not
  // while the game already stands still (paused, or frozen for the revive offer).
  // A resume countdown still counting is a pause too: it stops, and the dialog comes back.
  platform::Scene* scene = engine_->scenes().activeScene();
  // Nor behind the loading overlay of a scene change: its wait stands still at a time scale of
  // 0, under the overlay that hides the pause dialog, and the game would never come out of it.
  if (!scene) return;
  const auto overlays = scene->findComponents<LoadingScript>();
  if (std::any_of(overlays.begin(), overlays.end(), [](const LoadingScript* o) { return o->isLoadingStart; })) return;
  platform::GameObject* holder = scene->find("GamePlayScript");
  auto* gameplay = holder ? holder->getComponent<GamePlayScript>() : nullptr;
  if (!gameplay) return;
  const bool counting = gameplay->ResumeCountdownRunning();
  if (!GameConstants::isGameStarted || GameConstants::isGameOver || GameConstants::levelComplete ||
      GameConstants::levelFailed)
    return;
  if (!counting && (GameConstants::isGamePause || engine_->time().timeScale() <= 0.0f)) return;
  gameplay->PauseButton_OnClick();
}

void GameSession::setScreenSize(int width, int height) {
  engine_->screen().width = std::max(width, 1);
  engine_->screen().height = std::max(height, 1);
  engine_->input().layoutTouchControls(engine_->screen().width, engine_->screen().height);
}

}  // namespace app
