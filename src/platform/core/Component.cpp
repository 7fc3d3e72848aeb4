#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace platform {

Scene& Component::scene() const { return gameObject_->scene(); }
Time& Component::time() const { return scene().time(); }
Log& Component::log() const { return scene().log(); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && gameObject_->activeInHierarchy();
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!gameObject_->activeInHierarchy()) return;
  if (enabled) {
    activate();
  } else if (live_) {
    live_ = false;
    onDisable();
  }
}

void Component::activate() {
  if (destroyed_) return;
  if (!created_) {
    created_ = true;
    onCreate();
    // onCreate may have deactivated the object or disabled this component.
    if (!gameObject_->activeInHierarchy()) return;
  }
  if (enabled_ && !live_) {
    live_ = true;
    onEnable();
    if (!started_) scene().queueStart(*this);
  }
}

void Component::deactivate() {
  scene().engine().sequences().stopAll(*this);
  if (live_) {
    live_ = false;
    onDisable();
  }
}

void Component::runStart() {
  if (started_ || !live_ || !isActiveAndEnabled()) return;
  started_ = true;
  onStart();
}

bool Component::destroyNow() {
  if (destroyed_) return false;
  deactivate();
  destroyed_ = true;
  if (created_) onDestroy();
  // A sequence started by onDisable or onDestroy would outlive the component.
  stopAllSequences();
  return true;
}

void Component::startSequence(Sequence sequence) {
  if (destroyed_) return;  // from its own onDestroy: nothing may run on it afterwards
  if (!gameObject_->activeInHierarchy()) {
    log().error("sequence not started: \"" + gameObject_->name() + "\" is inactive");
    return;
  }
  scene().engine().sequences().start(*this, std::move(sequence));
}

void Component::stopAllSequences() { scene().engine().sequences().stopAll(*this); }

}  // namespace platform
