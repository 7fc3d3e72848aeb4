#include "platform/ui/Button.h"

namespace platform {

bool Button::click() {
  if (!clickable()) return false;
  const auto handlers = handlers_;  // handlers may change the list or destroy this button
  for (const auto& handler : handlers) handler();
  return true;
}

}  // namespace platform
