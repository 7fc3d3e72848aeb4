#include "platform/kits/BikeParts.h"

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/RigidBody.h"

namespace platform {

void BikeParts::takeDriverOut(GameObject& figure) {
  figure.setParent(nullptr);
  auto* body = figure.getComponent<RigidBody>();
  if (!body) body = &figure.addComponent<RigidBody>();
  auto* shape = figure.getComponent<CapsuleCollider>();
  if (!shape) {
    shape = &figure.addComponent<CapsuleCollider>();
    shape->setRadius(0.3f);
    shape->setHeight(1.7f);
    shape->setCenter({0.0f, 0.9f, 0.0f});
  }
  // Out of the bike's own solid first, on the side he is thrown to: a body that starts inside a
  // solid is held there, standing in the bike.
  if (const auto* bikeBox = gameObject().getComponent<BoxCollider>()) {
    const GameObject& bike = gameObject();
    const float clear = bikeBox->size().x * 0.5f * bike.lossyScale().x + shape->radius() + 0.05f;
    const glm::vec3 side = glm::normalize(glm::vec3(figure.right().x, 0.0f, figure.right().z) + glm::vec3(1e-4f, 0, 0));
    const glm::vec3 along = figure.position() - bike.position();
    const float already = glm::dot(glm::vec3(along.x, 0.0f, along.z), side);
    if (already < clear) figure.setPosition(figure.position() + side * (clear - already));
  }
  body->setKinematic(false);
  body->freezeRotation = false;
  // Thrown off sideways and tipping over, as a limp body goes.
  body->velocity = figure.right() * 1.5f + glm::vec3(0.0f, 1.0f, 0.0f);
  body->angularVelocity = figure.forward() * 2.5f;
}

}  // namespace platform
