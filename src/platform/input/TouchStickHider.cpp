/*
 * Turns the component's enabling and disabling into the scene input's flag for hiding the touch
 * stick.
 */
#include "platform/input/TouchStickHider.h"

#include "platform/core/Scene.h"
#include "platform/input/Input.h"

namespace platform {

void TouchStickHider::onEnable() { scene().input().setTouchStickHidden(true); }

void TouchStickHider::onDisable() { scene().input().setTouchStickHidden(false); }

}  // namespace platform
