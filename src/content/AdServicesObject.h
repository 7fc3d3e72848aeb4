#pragma once
#include "platform/core/SceneManager.h"

namespace content {

inline constexpr const char* kAdServicesObject = "AdServices";

/// The one object that answers the ad and analytics services for the whole run: the ad event
/// listener (enabled first, before the facade asks the service to start), the ad facade and the
/// analytics start-up. It lives in the persistent scene, so every scene has exactly one listener.
/// A second call finds the object made by the first.
platform::GameObject& buildAdServices(platform::SceneManager& scenes);

}  // namespace content
