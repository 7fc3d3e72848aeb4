/*
 * Runs a level's clock: onStart picks the starting time from the level table, and tick takes the
 * frame's scaled time off it and splits the rest into minutes and seconds. Two sequences run
 * beside the ticks and read what they leave behind: displayLoop writes the text until stop is set,
 * and TimerWarningSound beeps while timerWarning holds. When the time is used up, tick sets stop
 * and calls FailChecker; startTimer sets the clock going again.
 */
#include "gameplay/Countdown.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "audio/SoundManagerScript.h"
#include "gameplay/GameOverScript.h"
#include "platform/anim/ClipAnimation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/RequiredReferences.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"
#include "state/GameConstants.h"
#include "state/LevelConstants.h"

namespace {

constexpr float kWarningSeconds = 11.0f;
constexpr platform::Color kWarningColour = platform::rgba32(255, 111, 0, 255);
constexpr platform::Color kNormalColour = platform::rgba32(255, 255, 255, 255);

}  // namespace

std::string Countdown::formatTime(float minutes, float seconds) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%ld:%02ld", std::lround(minutes), std::lround(seconds));
  return buffer;
}

void Countdown::onStart() {
  const int32_t level = GameConstants::levelNo;
  if (level < 1) {
    startTimer(1000.0f);
  } else if (!LevelConstants::IsLevel(level)) {
    // Past the last level there is no row in the table; the last level's time is the nearest.
    log().info("Countdown: level " + std::to_string(level) + " has no time of its own; using the last level's");
    startTimer(float(LevelConstants::levelTime.back()));
  } else {
    startTimer(float(LevelConstants::levelTime[size_t(level - 1)]));
  }
}

void Countdown::onFrame() { tick(); }

void Countdown::startTimer(float from) {
  // Cleared first, because both tick and displayLoop give up while it is set.
  stop = false;
  timeLeft = from;
  tick();
  startSequence(displayLoop());
}

void Countdown::tick() {
  if (GameConstants::isGameOver || GameConstants::isGamePause || !GameConstants::isGameStarted || !stratCountDown ||
      stop)
    return;
  timeLeft -= time().deltaTime();
  minutes = std::floor(timeLeft / 60.0f);
  // Capped at 59 because formatTime rounds: with 299.7 s left, minutes is 4 and the remainder
  // 59.7, which would otherwise show as 4:60.
  seconds = std::min(std::fmod(timeLeft, 60.0f), 59.0f);
  // The floor drops to -1 as soon as timeLeft is below zero. stop is set before the call, so
  // FailChecker runs once per expiry and not on every frame.
  if (minutes < 0.0f) {
    stop = true;
    minutes = 0.0f;
    seconds = 0.0f;
    if (wired(gameOverScript, "gameOverScript")) gameOverScript->FailChecker();
  }
  // With 65 s left neither branch applies: seconds is 5, but minutes is 1. The flag lets one beep
  // sequence start per warning, and a revive to 60 s clears it again.
  if (minutes == 0.0f && seconds < kWarningSeconds && !timerWarning) {
    setWarningLook(true);
    timerWarning = true;
    startSequence(TimerWarningSound());
  } else if (seconds > kWarningSeconds) {
    setWarningLook(false);
    timerWarning = false;
  }
}

void Countdown::setWarningLook(bool on) {
  if (!wired(text, "text")) return;
  text->color = on ? kWarningColour : kNormalColour;
  platform::GameObject* parent = text->gameObject().parent();
  platform::GameObject* first = parent ? parent->child(0) : nullptr;
  if (auto* animation = first ? first->getComponent<platform::ClipAnimation>() : nullptr) animation->setEnabled(on);
}

platform::Sequence Countdown::displayLoop() {
  while (!stop) {
    if (wired(text, "text")) text->text = formatTime(minutes, seconds);
    co_await platform::wait(0.2f);
  }
}

platform::Sequence Countdown::TimerWarningSound() {
  for (;;) {
    // timerWarning is looked at only here, once a beep, so added time ends the beeps when the next
    // one is due.
    if (GameConstants::isGameOver || GameConstants::isGamePause || !timerWarning) co_return;
    if (wired(soundManager_Script, "soundManager_Script")) soundManager_Script->PlayAudioClip("timerWarning");
    // One second of scaled time, looked at every frame: a pause ends the beeps for good, even
    // though a time scale of 0 would hold a plain wait until play resumes.
    const int64_t until = time().scaledTicks() + platform::Time::ticksFromSeconds(1.0);
    while (time().scaledTicks() < until) {
      co_await platform::nextFrame();
      if (GameConstants::isGameOver || GameConstants::isGamePause) co_return;
    }
  }
}

void Countdown::listRequiredReferences(platform::RequiredReferences& out) const {
  out.require("gameOverScript", gameOverScript);
  out.require("soundManager_Script", soundManager_Script);
  out.require("text", text);
}
