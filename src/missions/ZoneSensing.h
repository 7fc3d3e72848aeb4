#pragma once
#include "platform/physics/Collider.h"

/// A trigger collider that enters or leaves a mission zone is a sensor, not someone in it: the
/// hero's reach for door handles stays on while he sits in his car and rides along with it, so
/// counting it would have him "leave" the pickup zone on foot as his car drives off, and
/// "arrive" at the finish zone without getting out. Zones count bodies only.
inline bool isSensor(const platform::Collider& other) { return other.isTrigger(); }
