#include "platform/ui/Button.h"

namespace platform {

bool Button::click() {
  if (!clickable()) return false;
  const auto handlers = handlers_;  // handlers may change the list or destroy this button
  for (const auto& handler : *handlers) handler();
  return true;
}

std::vector<Button::Handler>& Button::ownHandlers() {
  if (handlers_.use_count() > 1) handlers_ = std::make_shared<std::vector<Handler>>(*handlers_);
  return *handlers_;
}

void Button::addListener(Handler handler) { ownHandlers().push_back(std::move(handler)); }

void Button::removeAllListeners() { ownHandlers().clear(); }

}  // namespace platform
