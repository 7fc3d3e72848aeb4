#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/input/Input.h"

namespace platform {

/// A control bound to handlers. Its element's rectangle is what a click must hit; an image on
/// the same object is its look.
class Button : public Component {
 public:
  using Handler = std::function<void()>;

  /// A key that clicks the button while it is shown and nothing covers it (the topmost such
  /// button, when several share the key).
  std::optional<Key> hotkey;

  /// Handlers run in the order added, on every accepted click.
  void addListener(Handler handler) { handlers_.push_back(std::move(handler)); }
  void removeAllListeners() { handlers_.clear(); }

  bool interactable() const { return interactable_; }
  void setInteractable(bool interactable) { interactable_ = interactable; }
  /// Active, enabled and interactable.
  bool clickable() const { return interactable_ && isActiveAndEnabled(); }

  /// Runs the handlers when clickable; false when refused. A handler may deactivate or destroy
  /// the button, or add handlers: the ones bound when the click began all run.
  bool click();

 private:
  std::vector<Handler> handlers_;
  bool interactable_ = true;
};

}  // namespace platform
