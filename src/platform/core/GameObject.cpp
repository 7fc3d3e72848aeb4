/*
 * Keeps a tree of objects whose active state and world transform both follow from their parents.
 * Active state is pushed down: refreshActive() recomputes it, runs the component hooks and goes on
 * to the children. World transforms are pulled: a change only drops the kept ones below it, and
 * the next read works them out again through updateWorld(). setParent() affects both, so it ends
 * with a refresh after the transform is settled.
 */
#include "platform/core/GameObject.h"

#include <algorithm>
#include <cassert>
#include <functional>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace platform {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::setName(std::string name) {
  name_ = std::move(name);
  scene_->namesChanged();
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  refreshActive();
}

void GameObject::refreshActive() {
  const bool should = scene_->live() && activeSelf_ && !destroyPending_ &&
                      (parent_ == nullptr || parent_->activeInHierarchy_);
  // Children depend on this object only through activeInHierarchy_, so an unchanged value ends the
  // walk here.
  if (should == activeInHierarchy_) {
    return;
  }
  // Stored before the hooks run: a hook that switches the object off again re-enters this method,
  // and the activation loop below then sees the flag and stops.
  activeInHierarchy_ = should;
  // Index loops: a hook may add components or children while we walk.
  if (should) {
    for (size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) components_[i]->activate();
  } else {
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->deactivate();
  }
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->refreshActive();
}

GameObject& GameObject::root() {
  GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return *o;
}

GameObject* GameObject::findChild(std::string_view path) const {
  const auto slash = path.find('/');
  if (slash != std::string_view::npos) {
    // The first part of the path may match at any depth, and only its first match is tried: if
    // that one lacks the rest, the result is null.
    GameObject* first = findChild(path.substr(0, slash));
    return first ? first->findChild(path.substr(slash + 1)) : nullptr;
  }
  // Direct children are compared before any deeper search, so a direct child "door" wins over a
  // "door" inside an earlier sibling.
  for (auto* c : children_)
    if (c->name_ == path) return c;
  for (auto* c : children_)
    if (auto* found = c->findChild(path)) return found;
  return nullptr;
}

bool GameObject::isChildOf(const GameObject& ancestor) const {
  for (const GameObject* o = parent_; o; o = o->parent_)
    if (o == &ancestor) return true;
  return false;
}

void GameObject::setParent(GameObject* parent, bool keepWorld) {
  assert(parent != this && (parent == nullptr || !parent->isChildOf(*this)) && "cycle in hierarchy");
  assert((parent == nullptr || parent->scene_ == scene_) && "parent belongs to another scene");
  if (parent == parent_) return;
  scene_->engine().structureChanged();
  // Read while the old parent is still linked; after the switch these would give the world
  // transform under the new one.
  const glm::vec3 worldPos = position();
  const glm::quat worldRot = rotation();
  const glm::vec3 worldScale = lossyScale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  moved();
  if (keepWorld) {
    setPosition(worldPos);
    setRotation(worldRot);
    const glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
    // Divides by the parent's scale without dividing by zero, with the sign put back: world scale
    // 4 under -2 gives 4 / 2 * -1 = -2, and -2 * -2 is 4 again. An axis the parent scales to zero
    // gets 0.
    localScale_ = worldScale / glm::max(glm::abs(ps), glm::vec3(1e-6f)) * glm::sign(ps);
    moved();
  }
  refreshActive();
}

void GameObject::updateWorld() const {
  // Translation × rotation × scale, written out: the products of the unit and zero entries
  // that three full matrix products would add up give the same figures.
  const glm::mat3 turn = glm::mat3_cast(localRotation_);
  glm::mat4 local(1.0f);
  for (int i = 0; i < 3; ++i) local[i] = glm::vec4(turn[i] * localScale_[i], 0.0f);
  local[3] = glm::vec4(localPosition_, 1.0f);
  if (parent_) {
    // Reading the parent through world() fills every kept transform above first, which is what
    // lets passMoveOn() stop at an object that has none.
    const WorldTransform& up = parent_->world();
    world_.matrix = up.matrix * local;
    world_.rotation = glm::normalize(up.rotation * localRotation_);
    // A per-axis product leaves out the shear a turned child gets under an unevenly scaled parent;
    // only the matrix holds that.
    world_.scale = up.scale * localScale_;
  } else {
    world_.matrix = local;
    world_.rotation = localRotation_;
    world_.scale = localScale_;
  }
  transformFlags_ |= kWorldKept;
}

void GameObject::passMoveOn() {
  if (transformFlags_ & kTellsWatcher) tellWatcher();
  if (transformFlags_ & kWakesComponents) wakeThoseWaitingForMove();
  if (!(transformFlags_ & kWorldKept)) return;
  transformFlags_ &= uint8_t(~kWorldKept);
  // Each child counts a new version and tells its own watcher, and goes further down only if its
  // own world transform was kept.
  for (GameObject* c : children_) c->moved();
}

void GameObject::wakeThoseWaitingForMove() {
  // Taken whole first: a woken component may idle again and join a new list.
  Component* c = std::exchange(waitingForMove_, nullptr);
  transformFlags_ &= uint8_t(~kWakesComponents);
  while (c) {
    // The link is cleared before the wake, since the component may join the new list from within
    // it and set the link again.
    Component* next = std::exchange(c->nextWaitingForMove_, nullptr);
    c->inMoveList_ = false;
    c->wakeHooks(c->wakeOnMoveHooks_);
    c = next;
  }
}

glm::mat4 GameObject::worldToLocal() const { return glm::inverse(localToWorld()); }

void GameObject::setRotation(glm::quat world) {
  world = glm::normalize(world);
  // World rotation is parent times local, so the parent's inverse goes on the left.
  localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world) : world;
  moved();
}

namespace {

// One added turn is enough, as the angles passed in lie between -180 and 180: -90 becomes 270.
float wrapDegrees(float deg) { return deg < 0.0f ? deg + 360.0f : deg; }

}  // namespace

glm::vec3 GameObject::eulerAngles() const {
  // Yaw (Y), then pitch (X), then roll (Z): R = Ry * Rx * Rz.
  float y = 0, x = 0, z = 0;
  glm::extractEulerAngleYXZ(glm::mat4_cast(rotation()), y, x, z);
  return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

float GameObject::yawDegrees() const {
  // The first angle extractEulerAngleYXZ takes out, from the same two entries of the matrix.
  const glm::mat3 m = glm::mat3_cast(rotation());
  // Column 2 is the turned +Z axis, so this is the heading of forward() in the XZ plane: (1, 0, 0)
  // gives 90 degrees, and (-1, 0, 0) gives -90, wrapped to 270.
  return wrapDegrees(glm::degrees(glm::atan(m[2][0], m[2][2])));
}

void GameObject::setEulerAngles(glm::vec3 degrees) {
  const glm::vec3 r = glm::radians(degrees);
  setRotation(glm::quat_cast(glm::eulerAngleYXZ(r.y, r.x, r.z)));
}

void GameObject::rotate(glm::vec3 degrees) {
  const glm::vec3 r = glm::radians(degrees);
  // Multiplying on the right turns about the object's own axes; on the left it would turn about
  // the parent's.
  setLocalRotation(localRotation_ * glm::quat_cast(glm::eulerAngleYXZ(r.y, r.x, r.z)));
}

glm::vec3 GameObject::transformPoint(glm::vec3 local) const {
  return glm::vec3(localToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 GameObject::inverseTransformPoint(glm::vec3 world) const {
  return glm::vec3(worldToLocal() * glm::vec4(world, 1.0f));
}

// Only the rotation is applied, so scale does not change the length.
glm::vec3 GameObject::transformDirection(glm::vec3 local) const { return rotation() * local; }

glm::vec3 GameObject::inverseTransformDirection(glm::vec3 world) const {
  return glm::inverse(rotation()) * world;
}

void GameObject::lookAt(glm::vec3 worldPoint, glm::vec3 up) {
  const glm::vec3 dir = worldPoint - position();
  // A point this close gives no usable direction, so the rotation stays as it was.
  if (glm::length(dir) < 1e-6f) return;
  const glm::vec3 f = glm::normalize(dir);
  // An up vector nearly in line with the view leaves the sideways axis undefined, as when looking
  // straight up with the default up; +Z stands in for it.
  glm::vec3 u = glm::abs(glm::dot(f, glm::normalize(up))) > 0.9999f ? glm::vec3(0, 0, 1) : up;
  // glm::quatLookAt looks down -Z; our forward is +Z.
  setRotation(glm::quatLookAtLH(f, u));
}

void GameObject::attach(std::unique_ptr<Component> component) {
  component->gameObject_ = this;
  component->index_ = uint32_t(components_.size());
  // Most objects carry up to eight (a building's walls and roof are one object's): one
  // allocation for them instead of one for each doubling.
  if (components_.empty()) components_.reserve(kComponentsKept);
  components_.push_back(std::move(component));
  for (FoundComponent& f : found_) f = {};  // a kept "none" may now be this one
  scene_->engine().structureChanged();
  // Activation comes last, so its hooks already find the component on its object. On an inactive
  // object it waits for refreshActive().
  if (activeInHierarchy_) components_.back()->activate();
}

bool GameObject::destroyComponents() {
  bool any = false;
  // destroyNow() stands left of the ||, so it is called even once any is true.
  for (size_t i = 0; i < components_.size(); ++i) any = components_[i]->destroyNow() || any;
  return any;
}

void GameObject::markDestroyPending() {
  // Marking runs no hooks itself; refreshActive() treats a marked object as inactive when it next
  // runs.
  destroyPending_ = true;
  if (watcher_) tellWatcher();
  for (auto* c : children_) c->markDestroyPending();
}

}  // namespace platform
