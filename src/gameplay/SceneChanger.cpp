/*
 * Plays the cue and shows the overlay at once, then leaves the delayed load to a sequence on the
 * owner, so the call returns before the scene changes.
 */
#include "gameplay/SceneChanger.h"

#include "audio/SoundManagerScript.h"
#include "gameplay/LoadingScript.h"
#include "platform/core/Component.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

void SceneChanger::ChangeScene(platform::Component& owner, const Change& change) {
  if (owner.wired(change.sound, "the scene change's sound manager")) change.sound->PlayAudioClip("buttonClick");
  if (owner.wired(change.overlay, "the scene change's loading overlay")) change.overlay->StartLoading();
  // The scene name is copied into the sequence's own string, so `change` may be a temporary that
  // is gone before the wait ends.
  owner.startSequence(LoadAfterDelay(owner, change.scene, change.timeScaleOneBeforeLoad));
}

// `owner` is taken by reference: the sequence runs on it and ends with it.
platform::Sequence SceneChanger::LoadAfterDelay(platform::Component& owner, std::string scene,
                                                bool timeScaleOneBeforeLoad) {
  co_await platform::wait(kDelaySeconds);
  if (timeScaleOneBeforeLoad) owner.time().setTimeScale(1.0f);
  owner.scene().scenes().loadSceneAsync(scene);
}
