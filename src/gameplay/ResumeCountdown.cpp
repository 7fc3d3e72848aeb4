/*
 * Runs a countdown on unscaled time, which still advances at time scale 0, and hands over to the
 * stored handler at the end.
 */
#include "gameplay/ResumeCountdown.h"

#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/RequiredReferences.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"

void ResumeCountdown::begin(std::function<void()> then) {
  then_ = std::move(then);
  left_ = kSeconds;
  counting_ = true;
  show(true);
}

void ResumeCountdown::cancel() {
  counting_ = false;
  then_ = nullptr;
  show(false);
}

void ResumeCountdown::onFrame() {
  if (!counting_) return;
  left_ -= time().unscaledDeltaTime();
  if (left_ > 0.0f) {
    // Rounded up, so 2.4 s left reads "3" and 0.2 s reads "1"; "0" is never shown.
    if (wired(count_Text, "count_Text")) count_Text->text = std::to_string(int(std::ceil(left_)));
    return;
  }
  // Taken out before cancel() clears it, and called last, so a handler that calls begin() again
  // keeps its new count.
  auto then = std::move(then_);
  cancel();
  if (then) then();
}

void ResumeCountdown::show(bool shown) {
  if (!wired(count_Text, "count_Text")) return;
  count_Text->text = std::to_string(int(kSeconds));
  count_Text->gameObject().setActive(shown);
}

void ResumeCountdown::listRequiredReferences(platform::RequiredReferences& out) const {
  out.require("count_Text", count_Text);
}
