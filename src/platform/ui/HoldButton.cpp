/*
 * Follows one pointer at a time from a press inside the rectangle to its release, taking the
 * frame's events in order.
 */
#include "platform/ui/HoldButton.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"

namespace platform {

void HoldButton::onFrame() {
  Input& in = scene().input();
  const auto* rect = gameObject().getComponent<RectTransform>();
  for (const PointerEvent& e : in.pointerEvents()) {
    // While one pointer holds the control, a second press is ignored and its release changes
    // nothing.
    if (e.kind == PointerEvent::Kind::Down && pointer_ < 0 && rect && rect->screenRect().contains(e.position)) {
      pointer_ = e.id;
      in.claimPointer(e.id);
    } else if (e.kind == PointerEvent::Kind::Up && e.id == pointer_) {
      pointer_ = -1;
    }
  }
  if (pointer_ >= 0 && !in.pointerHeld(pointer_)) pointer_ = -1;  // lifted while we did not look
}

}  // namespace platform
