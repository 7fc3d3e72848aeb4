#include "platform/kits/BikeParts.h"

#include "platform/core/GameObject.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/RigidBody.h"

namespace platform {

void BikeParts::takeDriverOut(GameObject& figure) {
  figure.setParent(nullptr);
  auto* body = figure.getComponent<RigidBody>();
  if (!body) body = &figure.addComponent<RigidBody>();
  if (!figure.getComponent<CapsuleCollider>()) {
    auto& shape = figure.addComponent<CapsuleCollider>();
    shape.radius = 0.3f;
    shape.height = 1.7f;
    shape.center = {0.0f, 0.9f, 0.0f};
  }
  body->isKinematic = false;
  body->freezeRotation = false;
  // Thrown off sideways and tipping over, as a limp body goes.
  body->velocity = figure.right() * 1.5f + glm::vec3(0.0f, 1.0f, 0.0f);
  body->angularVelocity = figure.forward() * 2.5f;
}

}  // namespace platform
