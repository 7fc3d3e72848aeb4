#include "app/GameSession.h"

#include <algorithm>
#include <cstdio>

#include "content/AdServicesObject.h"
#include "content/Scenes.h"
#include "gameplay/GamePlayScript.h"
#include "gameplay/LoadingScript.h"
#include "platform/audio/OpenAlMixer.h"
#include "platform/services/UrlOpener.h"
#include "state/GameConstants.h"
#include "state/PlayerSettings.h"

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
  services_ = std::make_unique<AppServices>(options, *engine_);
  engine_->services().quit = &quit_;
  // The script feeds this frame's input before the UI turns presses into clicks.
  engine_->addSystem(script_);
  ui_ = std::make_unique<platform::UiSystem>(*engine_);
  engine_->addSystem(*ui_);
  for (const ScriptedPress& press : options.presses) {
    const std::string name = press.button;
    script_.at(press.seconds, [this, name] { ui_->click(name); });
  }
  for (const ScriptedHold& hold : options.holds) script_.pressKey(hold.key, hold.seconds, hold.duration);
  for (const ScriptedAxis& axis : options.axes) script_.setAxis(axis.axis, axis.value, axis.seconds, axis.duration);
  content::registerScenes(engine_->scenes());
  content::buildAdServices(engine_->scenes());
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

bool GameSession::start() {
  if (options_.level > 0) GameConstants::levelNo = options_.level;
  const std::string first = options_.scene.empty() ? content::kSplashScene : options_.scene;
  return engine_->scenes().loadNow(first);
}

void GameSession::frame(double seconds) { engine_->frameSeconds(std::clamp(seconds, 0.0, kMaxFrameSeconds)); }

void GameSession::fixedFrame() { engine_->fixedFrame(); }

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
