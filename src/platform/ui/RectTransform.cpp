#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/ui/Canvas.h"

namespace platform {

namespace {

bool isTopCanvas(const GameObject& object) {
  const Canvas* canvas = object.getComponent<Canvas>();
  return canvas && canvas->isRoot();
}

RectTransform::Placement screenPlacement(const GameObject& object, float unit) {
  const Screen& screen = object.scene().screen();
  return {{{0.0f, 0.0f}, {float(screen.width), float(screen.height)}}, unit};
}

// What an object is laid out in: the screen for a root canvas or an object with no parent.
RectTransform::Placement parentPlacement(const GameObject& object) {
  if (isTopCanvas(object) || !object.parent()) return screenPlacement(object, 1.0f);
  return RectTransform::placementOf(*object.parent());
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
    return screenPlacement(object, canvas->scaleFactor(object.scene().screen()));
  const auto* rt = object.getComponent<RectTransform>();
  if (!rt) return parent;
  const glm::vec2 span = parent.rect.size();
  const glm::vec2 a0 = parent.rect.min + rt->anchorMin * span;
  const glm::vec2 a1 = parent.rect.min + rt->anchorMax * span;
  const glm::vec3 s3 = object.localScale();
  const glm::vec2 scale{s3.x, s3.y};
  const glm::vec2 size = ((a1 - a0) + rt->sizeDelta * parent.unit) * scale;
  const glm::vec2 pivotAt = a0 + (a1 - a0) * rt->pivot + rt->anchoredPosition() * parent.unit;
  Placement out;
  out.rect.min = pivotAt - size * rt->pivot;
  out.rect.max = out.rect.min + size;
  out.unit = parent.unit * (scale.x + scale.y) * 0.5f;
  return out;
}

RectTransform::Placement RectTransform::placementOf(const GameObject& object) {
  return placeIn(object, parentPlacement(object));
}

UiRect RectTransform::screenRect() const { return placementOf(gameObject()).rect; }

void RectTransform::setScreenPosition(glm::vec2 pixels) {
  const Placement parent = parentPlacement(gameObject());
  if (parent.unit <= 0.0f) return;
  const Placement mine = placeIn(gameObject(), parent);
  const glm::vec2 pivotAt = mine.rect.min + mine.rect.size() * pivot;
  setAnchoredPosition(anchoredPosition() + (pixels - pivotAt) / parent.unit);
}

}  // namespace platform
