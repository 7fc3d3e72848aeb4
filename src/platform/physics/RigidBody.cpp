#include "platform/physics/RigidBody.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

void RigidBody::onEnable() {
  hasLastPosition_ = false;
  PhysicsWorld::of(scene().engine()).add(*this);
}

void RigidBody::advance(PhysicsWorld& /*world*/, float seconds) {
  GameObject& o = gameObject();
  if (o.destroyPending() || seconds <= 0.0f) return;
  const glm::vec3 p = o.position();
  if (isKinematic) {
    if (hasLastPosition_) velocity = (p - lastPosition_) / seconds;
    lastPosition_ = p;
    hasLastPosition_ = true;
    return;
  }
  hasLastPosition_ = false;
}

void RigidBody::onDisable() { PhysicsWorld::of(scene().engine()).remove(*this); }

}  // namespace platform
