/*
 * Enabling publishes this manager in `Instance`; disabling withdraws it only if no other has
 * replaced it since.
 */
#include "platform/kits/TrafficManager.h"

namespace platform {

void TrafficManager::onEnable() { Instance = this; }

void TrafficManager::onDisable() {
  if (Instance == this) Instance = nullptr;
}

}  // namespace platform
