/*
 * Holds a figure's rigid bodies kinematic from the start and frees them 3 s later, once its
 * animator and path mover are off.
 */
#include "missions/humanRigdoll.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/kits/PathMover.h"
#include "platform/physics/RigidBody.h"

namespace {

/// Inactive objects and everything under them are left out.
void setKinematicUnder(platform::GameObject& object, bool kinematic) {
  // The descent ends at an inactive child, so the bodies below it keep the flag they have.
  if (!object.activeInHierarchy()) return;
  for (platform::RigidBody* body : object.getComponents<platform::RigidBody>()) body->setKinematic(kinematic);
  for (platform::GameObject* child : object.children()) setKinematicUnder(*child, kinematic);
}

}  // namespace

void humanRigdoll::onStart() {
  myAnimator = gameObject().getComponent<platform::Animator>();
  setKinematic(true);
  startSequence(DelaySetKinematic());
}

void humanRigdoll::setKinematic(bool newValue) { setKinematicUnder(gameObject(), newValue); }

platform::Sequence humanRigdoll::DelaySetKinematic() {
  co_await platform::wait(3.0f);
  // The animator and the mover go off before the bodies are freed, or they would go on driving the
  // figure against the physics.
  if (wired(myAnimator, "myAnimator")) myAnimator->setEnabled(false);
  if (auto* mover = wired(gameObject().getComponent<platform::PathMover>(), "PathMover")) {
    mover->stop();
    mover->setEnabled(false);
  }
  setKinematic(false);
}
