#pragma once
#include <array>
#include <cstdint>

#include "platform/core/Component.h"

namespace testing_support {

/// The three walked hooks, as bits and as a journal names them, in the order a frame walks them.
constexpr std::array<uint8_t, 3> kHooks = {platform::Component::kPhysicsStepHook, platform::Component::kFrameHook,
                                           platform::Component::kLateFrameHook};
constexpr std::array<const char*, 3> kHookNames = {"physics", "frame", "late"};

}  // namespace testing_support
