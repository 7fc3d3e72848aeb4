#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/RequiredReferences.h"
#include "platform/core/Scene.h"

namespace testing_support {

/// What the wiring check found in one scene: every required reference it looked at, and one
/// line per unset one, "component GamePlayScript, object \"GamePlayScript\", field soundManager_Script".
struct WiringReport {
  int checked = 0;
  std::vector<std::string> unset;
};

/// Asks every component of every object of `scene`, active or not, for the references it needs.
inline WiringReport checkWiring(const platform::Scene& scene) {
  WiringReport report;
  for (const auto& object : scene.objects())
    for (const platform::Component* component : object->getComponents<platform::Component>()) {
      platform::RequiredReferences references;
      component->listRequiredReferences(references);
      for (const auto& entry : references.entries()) {
        ++report.checked;
        if (!entry.set)
          report.unset.push_back("component " + component->typeName() + ", object \"" + object->name() +
                                 "\", field " + entry.field);
      }
    }
  return report;
}

}  // namespace testing_support
