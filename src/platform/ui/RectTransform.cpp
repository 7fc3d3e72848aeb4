#include "platform/ui/RectTransform.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace platform {

namespace {

bool isTopCanvas(const GameObject& object) {
  const Canvas* canvas = object.getComponent<Canvas>();
  return canvas && canvas->isRoot();
}

RectTransform::Placement screenPlacement(const GameObject& object, float unit, bool mayGrow) {
  const Screen& screen = object.scene().screen();
  return {{{0.0f, 0.0f}, {float(screen.width), float(screen.height)}}, unit, mayGrow};
}

bool holdsText(const GameObject& object) {
  if (object.getComponent<Text>()) return true;
  for (const GameObject* child : object.children())
    if (holdsText(*child)) return true;
  return false;
}

// How far an element may grow about the screen point `anchor`, up to `wanted`, while its
// rectangle (offsets `lo`..`hi` from that point at scale 1) stays on the screen.
float growthOnScreen(glm::vec2 anchor, glm::vec2 lo, glm::vec2 hi, glm::vec2 screen, float wanted) {
  float k = wanted;
  for (int axis = 0; axis < 2; ++axis) {
    if (hi[axis] > 0.0f) k = std::min(k, (screen[axis] - anchor[axis]) / hi[axis]);
    if (lo[axis] < 0.0f) k = std::min(k, anchor[axis] / -lo[axis]);
  }
  return std::max(k, 1.0f);
}

// The elements of one parent anchored at one point grow together, about that point, so that
// none comes to overlap another: as much as the player's text size asks, as far as every one of
// them stays on the screen, and only when one of them holds a text. Elements off the screen at
// their own size (markers that the game moves about) do not hold the others back.
float anchorGroupGrowth(const GameObject& parentObject, const RectTransform::Placement& parent, glm::vec2 anchor,
                        const Screen& display) {
  const float wanted = display.textScale;
  const glm::vec2 at = parent.rect.min + anchor * parent.rect.size();
  const glm::vec2 screen{float(display.width), float(display.height)};
  bool anyText = false;
  float k = wanted;
  for (const GameObject* sibling : parentObject.children()) {
    const auto* rt = sibling->getComponent<RectTransform>();
    if (!rt || rt->anchorMin != anchor || rt->anchorMax != anchor) continue;
    anyText = anyText || holdsText(*sibling);
    const glm::vec3 s3 = sibling->localScale();
    const glm::vec2 extent = rt->sizeDelta * glm::vec2{s3.x, s3.y} * parent.unit;
    const glm::vec2 lo = rt->anchoredPosition() * parent.unit - extent * rt->pivot, hi = lo + extent;
    const bool onScreen = at.x + lo.x >= 0.0f && at.y + lo.y >= 0.0f && at.x + hi.x <= screen.x && at.y + hi.y <= screen.y;
    if (onScreen) k = std::min(k, growthOnScreen(at, lo, hi, screen, wanted));
  }
  return anyText ? k : 1.0f;
}

}  // namespace

glm::vec2 RectTransform::anchoredPosition() const {
  const glm::vec3 p = gameObject().localPosition();
  return {p.x, p.y};
}

void RectTransform::setAnchoredPosition(glm::vec2 position) {
  const glm::vec3 p = gameObject().localPosition();
  gameObject().setLocalPosition({position.x, position.y, p.z});
}

RectTransform::Placement RectTransform::placeIn(const GameObject& object, const Placement& parent) {
  if (const Canvas* canvas = object.getComponent<Canvas>(); canvas && canvas->isRoot())
    return screenPlacement(object, canvas->scaleFactor(object.scene().screen()), true);
  const auto* rt = object.getComponent<RectTransform>();
  if (!rt) return parent;
  const glm::vec2 span = parent.rect.size();
  const glm::vec2 a0 = parent.rect.min + rt->anchorMin * span;
  const glm::vec2 a1 = parent.rect.min + rt->anchorMax * span;
  const glm::vec3 s3 = object.localScale();
  const glm::vec2 scale{s3.x, s3.y};
  // Panels and buttons grow with the player's text size (below a root canvas and stretched
  // elements only: what lies inside them grows with them).
  float unit = parent.unit;
  const bool stretched = rt->anchorMin != rt->anchorMax;
  const Screen& display = object.scene().screen();
  if (display.textScale > 1.0f && !stretched && parent.mayGrow && object.parent())
    unit *= anchorGroupGrowth(*object.parent(), parent, rt->anchorMin, display);
  const glm::vec2 pivotAt = a0 + (a1 - a0) * rt->pivot + rt->anchoredPosition() * unit;
  const glm::vec2 size = ((a1 - a0) + rt->sizeDelta * unit) * scale;
  Placement out;
  out.rect.min = pivotAt - size * rt->pivot;
  out.rect.max = out.rect.min + size;
  out.unit = unit * (scale.x + scale.y) * 0.5f;
  out.mayGrow = stretched && parent.mayGrow;
  return out;
}

RectTransform::Placement RectTransform::parentPlacementOf(const GameObject& object) {
  if (isTopCanvas(object) || !object.parent()) return screenPlacement(object, 1.0f, false);
  return placementOf(*object.parent());
}

RectTransform::Placement RectTransform::placementOf(const GameObject& object) {
  return placeIn(object, parentPlacementOf(object));
}

UiRect RectTransform::screenRect() const { return placementOf(gameObject()).rect; }

void RectTransform::setScreenPosition(glm::vec2 pixels) { setScreenPositionIn(pixels, parentPlacementOf(gameObject())); }

void RectTransform::setScreenPositionIn(glm::vec2 pixels, const Placement& parent) {
  if (parent.unit <= 0.0f) return;
  const Placement mine = placeIn(gameObject(), parent);
  const glm::vec2 pivotAt = mine.rect.min + mine.rect.size() * pivot;
  setAnchoredPosition(anchoredPosition() + (pixels - pivotAt) / parent.unit);
}

}  // namespace platform
