#pragma once
#include <functional>
#include <memory>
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
  void addListener(Handler handler);
  void removeAllListeners();

  bool interactable() const { return interactable_; }
  void setInteractable(bool interactable) { interactable_ = interactable; }
  /// Active, enabled and interactable.
  bool clickable() const { return interactable_ && isActiveAndEnabled(); }

  /// Runs the handlers when clickable; false when refused. A handler may deactivate or destroy
  /// the button, or add handlers: the ones bound when the click began all run.
  bool click();

 private:
  // Shared with the clicks running them, so that a click copies no handler (and allocates
  // nothing); a change while one runs goes to a copy of its own.
  std::shared_ptr<std::vector<Handler>> handlers_ = std::make_shared<std::vector<Handler>>();
  std::vector<Handler>& ownHandlers();
  bool interactable_ = true;
};

}  // namespace platform
