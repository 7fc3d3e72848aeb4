/*
 * Looks up the ad services object by name in the persistent scene and, only when there is none,
 * creates it and adds its three components in a fixed order.
 */
#include "content/AdServicesObject.h"

#include "ads/FirebaseInitialization.h"
#include "ads/MaxListener.h"
#include "ads/MaxManager.h"

namespace content {

platform::GameObject& buildAdServices(platform::SceneManager& scenes) {
  platform::Scene& persistent = scenes.persistentScene();
  if (auto* existing = persistent.find(kAdServicesObject)) return *existing;
  auto& object = persistent.createObject(kAdServicesObject);
  object.addComponent<MaxListener>();
  object.addComponent<MaxManager>();
  object.addComponent<FirebaseInitialization>();
  return object;
}

}  // namespace content
