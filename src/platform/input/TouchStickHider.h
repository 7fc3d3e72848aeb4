#pragma once
#include "platform/core/Component.h"

namespace platform {

/// Hides the on-screen touch stick while its object is active: menus put one in their scene,
/// and the stick comes back when the scene goes.
class TouchStickHider : public Component {
 protected:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace platform
