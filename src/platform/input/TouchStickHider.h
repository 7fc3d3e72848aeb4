#pragma once
#include "platform/core/Component.h"

namespace platform {

/// Hides the on-screen touch stick while its object is active: menus put one in their scene and
/// dialogs on their panel; the stick comes back when the last of them goes.
class TouchStickHider : public Component {
 protected:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace platform
