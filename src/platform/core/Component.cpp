/*
 * Drives a component through creation, enabling, start, disabling and destruction, with flags that
 * keep each hook from running twice or out of turn. Activation queues the start with the scene,
 * which is checked again when it runs. Bit masks record which per-frame hooks sleep, and the
 * scene's lists are told of each change.
 */
#include "platform/core/Component.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <typeinfo>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace platform {

Time& Component::time() const { return scene().time(); }
Log& Component::log() const { return scene().log(); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && gameObject_->activeInHierarchy();
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // On an inactive object only the flag changes; activate reads it later.
  if (!gameObject_->activeInHierarchy()) return;
  if (enabled) {
    activate();
  } else if (live_) {
    // Cleared before the hook, so a nested disable or deactivation does not call onDisable again.
    live_ = false;
    onDisable();
  }
}

void Component::activate() {
  if (destroyed_) return;
  if (!created_) {
    // Set first, so that an activation caused by onCreate itself does not create twice. A disabled
    // component is created too; only onEnable waits.
    created_ = true;
    onCreate();
    // onCreate may have deactivated the object or disabled this component.
    if (!gameObject_->activeInHierarchy()) return;
  }
  // The live_ test also covers onCreate having already enabled the component through a nested
  // call.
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
  // The component may have been disabled, deactivated or destroyed since it was queued; started_
  // then stays false, and the next enabling queues it again.
  if (started_ || !live_ || !isActiveAndEnabled()) return;
  started_ = true;
  onStart();
}

bool Component::destroyNow() {
  if (destroyed_) return false;
  deactivate();
  // Set after onDisable but before onDestroy, so that onDestroy can neither reactivate the
  // component nor destroy it a second time.
  destroyed_ = true;
  if (created_) onDestroy();
  // A sequence started by onDisable or onDestroy would outlive the component.
  stopAllSequences();
  return true;
}

void Component::idleHooks(uint8_t hooks) {
  // Keeps only hooks not yet idle, so the scene never unlists one twice.
  hooks &= uint8_t(~idleHooks_);
  if (!hooks) return;
  idleHooks_ |= hooks;
  scene().unlistIdleHooks(*this, hooks);
}

void Component::idleHooksUntilMoved(uint8_t hooks) {
  idleHooks(hooks);
  hooks &= idleHooks_;
  if (!hooks) return;
  wakeOnMoveHooks_ |= hooks;
  // The list is linked through the components themselves, so entering one twice would corrupt it;
  // a second call only widens the mask.
  if (inMoveList_) return;
  inMoveList_ = true;
  nextWaitingForMove_ = gameObject_->waitingForMove_;
  gameObject_->waitingForMove_ = this;
  gameObject_->transformFlags_ |= GameObject::kWakesComponents;
  // A kept world transform passes an ancestor's move on to this object: keep it from now on.
  gameObject_->localToWorld();
}

void Component::wakeIdleHooks(uint8_t hooks) {
  // Hooks that are awake drop out: waking 3 while 6 is idle wakes 2 and leaves 4 idle.
  hooks &= idleHooks_;
  idleHooks_ &= uint8_t(~hooks);
  wakeOnMoveHooks_ &= uint8_t(~hooks);  // its place in the object's list goes at the next move
  scene().relistWokenHooks(*this, hooks);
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

std::string Component::typeName() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  // The demangled name is allocated with malloc, hence std::free; if demangling fails, the raw
  // name is returned.
  std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

void Component::reportUnwired([[maybe_unused]] const char* field) const {
#ifndef NDEBUG
  // Compares text, since equal literals may have different addresses. Only the pointer is kept, so
  // the field name must outlive the component, as a literal does.
  const auto same = [field](const char* f) { return std::string_view(f) == field; };
  if (std::any_of(reportedUnwired_.begin(), reportedUnwired_.end(), same)) return;
  reportedUnwired_.push_back(field);
  log().info(typeName() + " on \"" + gameObject_->name() + "\" skips a step: " + field + " is not set");
#endif
}

}  // namespace platform
