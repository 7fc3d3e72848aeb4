#include "gameplay/IntelligentDistanceCalculator.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RequiredReferences.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

constexpr float kMarkerLift = 50.0f;      // pixels above the target's screen point
constexpr float kArrowReference = 3.0f;   // units in front of the camera the arrow turns about
constexpr float kNearDistance = 3.0f;     // closer than this the marker shows no number
constexpr float kDegreesPerRadian = 57.29578f;

void setActive(platform::Component* component, bool active) {
  if (component) component->gameObject().setActive(active);
}

}  // namespace

std::string IntelligentDistanceCalculator::distanceText(float distance) {
  return std::to_string(std::llrint(distance)) + "m";
}

void IntelligentDistanceCalculator::StopFollowing() {
  if (wired(arrowImage, "arrowImage")) arrowImage->setEnabled(false);
  if (wired(destinatonImage, "destinatonImage")) destinatonImage->setEnabled(false);
}

void IntelligentDistanceCalculator::onFrame() {
  if (!wired(playerCamera, "playerCamera") || !targetDestination) return;
  // Its camera switched off (the hero drives): the player sees through another, with its own indicator.
  if (!playerCamera->activeInHierarchy()) return onDisable();
  totalDistance = glm::distance(playerCamera->position(), targetDestination->position());
  auto* camera = playerCamera->getComponent<platform::Camera>();
  if (!camera) return;
  // The marker as the last frame left it, from all the same: this frame would leave it so too.
  if (settled_ && inputsNow() == settledOn_ && layoutAsNoted() && onlyMarkerShown() &&
      distanceOnDestination_Text->text == settledText_)
    return;
  settled_ = false;
  const glm::vec3 v = camera->worldToViewportPoint(targetDestination->position());
  // Strict tests: the edges count as in view; the height in the view is not looked at.
  const bool offScreen = v.x < 0.0f || v.x > 1.0f || v.z - 1.0f < 0.0f;
  if (offScreen) {
    showArrow();
  } else {
    showMarker(*camera, v);
  }
}

void IntelligentDistanceCalculator::onDisable() {
  // Not wired(): the scene's teardown disables an indicator whose parts it never set.
  setActive(arrowImage, false);
  setActive(distanceWithArrow_Text, false);
  setActive(destinatonImage, false);
}

void IntelligentDistanceCalculator::showArrow() {
  setActive(wired(arrowImage, "arrowImage"), true);
  setActive(wired(distanceWithArrow_Text, "distanceWithArrow_Text"), true);
  setActive(wired(destinatonImage, "destinatonImage"), false);
  const glm::vec3 p = playerCamera->inverseTransformPoint(targetDestination->position());
  const float angle = std::atan2(p.x, p.z - kArrowReference);
  if (arrow2D_Object) {
    const glm::mat4 r = glm::eulerAngleYXZ(glm::radians(180.0f), 0.0f, glm::radians(angle * kDegreesPerRadian));
    arrow2D_Object->setLocalRotation(glm::quat_cast(r));
  }
  if (wired(distanceWithArrow_Text, "distanceWithArrow_Text"))
    distanceWithArrow_Text->text = distanceText(totalDistance);
}

void IntelligentDistanceCalculator::showMarker(const platform::Camera& camera, glm::vec3 viewport) {
  // What it finds left as it was decides whether the next frames may pass it over.
  const bool complete = destinatonImage && arrowImage && distanceWithArrow_Text && distanceOnDestination_Text;
  const bool activeAsLeft = complete && onlyMarkerShown();
  const std::string textWas = complete ? distanceOnDestination_Text->text : std::string();
  const glm::vec3 markerWas = complete ? destinatonImage->gameObject().localPosition() : glm::vec3(0.0f);
  setActive(wired(destinatonImage, "destinatonImage"), true);
  setActive(wired(arrowImage, "arrowImage"), false);
  if (wired(distanceOnDestination_Text, "distanceOnDestination_Text"))
    distanceOnDestination_Text->text = totalDistance < kNearDistance ? " " : distanceText(totalDistance);
  setActive(wired(distanceWithArrow_Text, "distanceWithArrow_Text"), false);
  destinationPosition = camera.viewportToScreenPoint(viewport);
  if (wired(destinatonImage, "destinatonImage"))
    if (auto* rect = destinatonImage->gameObject().getComponent<platform::RectTransform>())
      placeMarker(*rect, {destinationPosition.x, destinationPosition.y + kMarkerLift});
  if (!complete || !activeAsLeft || !markerSettled(textWas, markerWas) || !noteLayout()) return;
  settled_ = true;
  settledOn_ = inputsNow();  // read after the marker's own moves, which are part of the frame
  settledText_ = textWas;
}

IntelligentDistanceCalculator::Inputs IntelligentDistanceCalculator::inputsNow() const {
  Inputs in;
  const void* refs[] = {playerCamera,  targetDestination,       arrow2D_Object,             arrowImage,
                        destinatonImage, distanceWithArrow_Text, distanceOnDestination_Text, keepClearOf};
  std::copy(std::begin(refs), std::end(refs), in.refs);
  in.cameraVersion = playerCamera->transformVersion();
  in.targetVersion = targetDestination->transformVersion();
  in.structure = scene().engine().structureVersion();
  const platform::Camera& camera = *playerCamera->getComponent<platform::Camera>();
  in.fieldOfView = camera.fieldOfView;
  in.viewport = {camera.rect.x, camera.rect.y, camera.rect.width, camera.rect.height};
  const platform::Screen& screen = scene().screen();
  in.screenWidth = screen.width;
  in.screenHeight = screen.height;
  in.textScale = screen.textScale;
  return in;
}

IntelligentDistanceCalculator::UiLink IntelligentDistanceCalculator::linkOf(const platform::GameObject& object) {
  UiLink link;
  link.object = &object;
  link.version = object.transformVersion();
  link.rect = object.getComponent<platform::RectTransform>();
  link.canvas = object.getComponent<platform::Canvas>();
  if (link.rect) {
    link.anchors = {link.rect->anchorMin, link.rect->anchorMax};
    link.sizeAndPivot = {link.rect->sizeDelta, link.rect->pivot};
  }
  if (link.canvas) link.canvasFit = {link.canvas->referenceResolution, link.canvas->matchWidthOrHeight, 0.0f};
  return link;
}

bool IntelligentDistanceCalculator::noteLayout() {
  // Panels grow with a larger text size by what their neighbours hold: then there is more to it.
  if (scene().screen().textScale > 1.0f) return false;
  layoutLinks_ = 0;
  const platform::GameObject* leaves[] = {&destinatonImage->gameObject(), &distanceOnDestination_Text->gameObject(),
                                          keepClearOf ? &keepClearOf->gameObject() : nullptr};
  for (const platform::GameObject* o : leaves)
    for (; o; o = o->parent()) {
      const auto noted = layout_.begin() + std::ptrdiff_t(layoutLinks_);
      if (std::find_if(layout_.begin(), noted, [o](const UiLink& l) { return l.object == o; }) != noted) continue;
      if (layoutLinks_ == kMostLinks) return false;
      layout_[layoutLinks_++] = linkOf(*o);
    }
  return true;
}

bool IntelligentDistanceCalculator::layoutAsNoted() const {
  // The engine's structure is as it was (the inputs say so): the same components on the same objects.
  for (size_t i = 0; i < layoutLinks_; ++i) {
    const UiLink& l = layout_[i];
    if (l.object->transformVersion() != l.version) return false;
    if (l.rect && (glm::vec4(l.rect->anchorMin, l.rect->anchorMax) != l.anchors ||
                   glm::vec4(l.rect->sizeDelta, l.rect->pivot) != l.sizeAndPivot))
      return false;
    if (l.canvas && glm::vec4(l.canvas->referenceResolution, l.canvas->matchWidthOrHeight, 0.0f) != l.canvasFit)
      return false;
  }
  return true;
}

bool IntelligentDistanceCalculator::markerSettled(const std::string& textWas, glm::vec3 markerWas) const {
  const glm::vec3 now = destinatonImage->gameObject().localPosition();
  return distanceOnDestination_Text->text == textWas && now == markerWas && onlyMarkerShown();
}

bool IntelligentDistanceCalculator::onlyMarkerShown() const {
  return destinatonImage->gameObject().activeSelf() && !arrowImage->gameObject().activeSelf() &&
         !distanceWithArrow_Text->gameObject().activeSelf();
}

void IntelligentDistanceCalculator::placeMarker(platform::RectTransform& marker, glm::vec2 at) const {
  using platform::RectTransform;
  // The marker's parent is laid out once for the frame: moving the marker leaves it as it is.
  const RectTransform::Placement parent = RectTransform::parentPlacementOf(marker.gameObject());
  marker.setScreenPositionIn(at, parent);
  if (!keepClearOf) return;
  // The marker with its distance above it, against the panel: screen y grows upwards.
  const RectTransform::Placement placed = RectTransform::placeIn(marker.gameObject(), parent);
  platform::UiRect drawn = placed.rect;
  if (distanceOnDestination_Text)
    if (auto* label = distanceOnDestination_Text->gameObject().getComponent<RectTransform>()) {
      const platform::GameObject& labelObject = label->gameObject();
      const platform::UiRect text = labelObject.parent() == &marker.gameObject()
                                        ? RectTransform::placeIn(labelObject, placed).rect
                                        : label->screenRect();
      drawn = {glm::min(drawn.min, text.min), glm::max(drawn.max, text.max)};
    }
  const platform::UiRect panel = keepClearOf->screenRect();
  const bool overlaps = drawn.min.x < panel.max.x && drawn.max.x > panel.min.x && drawn.min.y < panel.max.y &&
                        drawn.max.y > panel.min.y;
  if (overlaps) marker.setScreenPositionIn({at.x, at.y - (drawn.max.y - panel.min.y)}, parent);
}

void IntelligentDistanceCalculator::listRequiredReferences(platform::RequiredReferences& out) const {
  // targetDestination is set in play (the car, then each mission's point), not by the scene.
  out.require("playerCamera", playerCamera);
  out.require("arrowImage", arrowImage);
  out.require("destinatonImage", destinatonImage);
  out.require("distanceWithArrow_Text", distanceWithArrow_Text);
  out.require("distanceOnDestination_Text", distanceOnDestination_Text);
}
