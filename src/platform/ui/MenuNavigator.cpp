#include "platform/ui/MenuNavigator.h"

#include <cmath>
#include <limits>

#include <glm/glm.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace platform {

UiSystem* MenuNavigator::ui() const { return scene().engine().system<UiSystem>(); }

bool MenuNavigator::reachable(const Button& button) const {
  if (!button.clickable()) return false;
  const UiSystem* system = ui();
  if (!system) return false;
  const UiRect rect = RectTransform::placementOf(button.gameObject()).rect;
  const Screen& screen = scene().screen();
  const glm::vec2 c = rect.center();
  if (c.x < 0.0f || c.y < 0.0f || c.x > float(screen.width) || c.y > float(screen.height)) return false;
  return system->hitTest(c) == &button;
}

glm::vec2 MenuNavigator::direction() {
  const Input& input = scene().input();
  if (input.keyPressed(Key::Up)) return {0, 1};
  if (input.keyPressed(Key::Down)) return {0, -1};
  if (input.keyPressed(Key::Left)) return {-1, 0};
  if (input.keyPressed(Key::Right)) return {1, 0};
  // The stick counts once per push: it has to come back to the middle before the next one.
  const glm::vec2 stick{input.axis("Horizontal"), input.axis("Vertical")};
  const bool pushed = std::max(std::fabs(stick.x), std::fabs(stick.y)) >= stickThreshold;
  const bool fresh = pushed && !stickHeld_;
  stickHeld_ = pushed;
  if (!fresh) return {0, 0};
  // WASD also moves the axes; they navigate as the arrows do.
  return std::fabs(stick.x) >= std::fabs(stick.y) ? glm::vec2(stick.x > 0 ? 1 : -1, 0)
                                                  : glm::vec2(0, stick.y > 0 ? 1 : -1);
}

void MenuNavigator::move(glm::vec2 dir) {
  UiSystem* system = ui();
  if (!system) return;
  const bool hasFocus = focused_ && reachable(*focused_);
  const glm::vec2 from = hasFocus ? RectTransform::placementOf(focused_->gameObject()).rect.center() : glm::vec2(0);
  // A button within 45 degrees of the direction if there is one, else any on that side; the
  // nearest by its distance along the way plus twice its offset across it.
  Button* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  bool bestInCone = false;
  candidates_ = system->layout();
  for (const UiElement& e : candidates_) {
    if (!e.button || e.button == focused_ || !reachable(*e.button)) continue;
    const glm::vec2 c = e.rect.center();
    float score = 0.0f;
    if (hasFocus) {
      const glm::vec2 d = c - from;
      const float along = glm::dot(d, dir);
      if (along <= 1.0f) continue;
      const float across = std::fabs(d.x * dir.y - d.y * dir.x);
      const bool inCone = across <= along;
      if (bestInCone && !inCone) continue;
      score = along + 2.0f * across;
      if (inCone && !bestInCone) bestScore = std::numeric_limits<float>::max();
      if (score < bestScore) {
        bestScore = score;
        best = const_cast<Button*>(e.button);
        bestInCone = inCone;
      }
      continue;
    }
    score = -c.y * 4.0f + c.x;  // reading order: the top row first, then from the left
    if (score < bestScore) {
      bestScore = score;
      best = const_cast<Button*>(e.button);
    }
  }
  if (best) focus(best);
}

bool MenuNavigator::clickFocused() {
  if (!focused_ || !reachable(*focused_)) return false;
  return focused_->click();
}

void MenuNavigator::focus(Button* button) { focused_ = button; }

void MenuNavigator::onFrame() {
  Input& input = scene().input();
  if (!input.pointerEvents().empty()) usingKeys_ = false;
  const glm::vec2 dir = direction();
  if (dir != glm::vec2(0)) {
    usingKeys_ = true;
    move(dir);
  }
  if (input.keyPressed(Key::Enter)) {
    usingKeys_ = true;
    if (!focused_ || !reachable(*focused_)) move({0, -1});
    else clickFocused();
  }
}

// After the frame's clicks the focused button may have gone with its panel: the keys go on
// from the first button of what is shown now.
void MenuNavigator::onLateFrame() {
  if (usingKeys_ && focused_ && !reachable(*focused_)) {
    focused_ = nullptr;
    move({0, -1});
  }
  if (!focusFrame) return;
  const bool show = usingKeys_ && focused_;
  if (focusFrame->activeSelf() != show) focusFrame->setActive(show);
  if (!show) return;
  auto* frame = focusFrame->getComponent<RectTransform>();
  if (!frame) return;
  const RectTransform::Placement at = RectTransform::placementOf(focused_->gameObject());
  frame->sizeDelta = at.rect.size() / std::max(at.unit, 1e-6f) + glm::vec2(2.0f * frameMargin);
  frame->setScreenPosition(at.rect.center());
}

}  // namespace platform
