#pragma once
#include "platform/core/Component.h"

namespace platform {

/// A control that counts while a finger (or the mouse) is held on it, as a pedal does: a press
/// that goes down inside its element's rectangle holds it until that pointer lifts, wherever it
/// has slid to. The press is claimed, so it turns no camera. Read `held()` in any hook after the
/// frame began. Hiding the control lets go of it.
class HoldButton : public Component {
 public:
  bool held() const { return pointer_ >= 0; }

 protected:
  void onFrame() override;
  void onDisable() override { pointer_ = -1; }

 private:
  int pointer_ = -1;
};

}  // namespace platform
