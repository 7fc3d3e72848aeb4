#pragma once
#include <glm/glm.hpp>

#include "common/EngineFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"

namespace testing_support {

/// A small scene with trigger zones, and tagged bodies that a test moves in and out of them.
class ZoneFixture : public EngineFixture {
 protected:
  /// A tagged box on a kinematic body, as the player's car or the hero: what zones see.
  static platform::GameObject& body(platform::Scene& s, const char* tag, glm::vec3 size, glm::vec3 at) {
    auto& o = s.createObject(tag);
    o.setTag(tag);
    o.setPosition(at);
    auto& box = o.addComponent<platform::BoxCollider>();
    box.setSize(size);
    box.setCenter({0, size.y * 0.5f, 0});
    o.addComponent<platform::RigidBody>().setKinematic(true);
    return o;
  }
  double now() const { return engine->time().time(); }
  void runTo(double t) {
    while (now() < t - 1e-6) step();
  }
  /// Puts `o` at `at` and steps until a physics step has seen it there; returns the time then.
  double moveTo(platform::GameObject& o, glm::vec3 at) {
    o.setPosition(at);
    const int64_t steps = physicsSteps();
    while (physicsSteps() == steps) step();
    return now();
  }
  int64_t physicsSteps() const { return engine->time().scaledTicks() / platform::Time::kPhysicsStepTicks; }
};

}  // namespace testing_support
