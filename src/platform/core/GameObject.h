#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/core/TypeKey.h"

namespace platform {

class Scene;

/// A scene object: name, tag, active flag, place in the hierarchy, transform and components.
/// Owned by its scene; pointers to it stay valid until it is destroyed or its scene unloads.
class GameObject {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string name);
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }

  Scene& scene() const { return *scene_; }

  // Activation takes effect at once and is safe while the scene is being walked.
  void setActive(bool active);
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  bool destroyPending() const { return destroyPending_; }

  // Hierarchy.
  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  GameObject* child(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
  GameObject& root();
  /// The first descendant with this name, searched depth first; "a/b" walks a path of children.
  GameObject* findChild(std::string_view path) const;
  bool isChildOf(const GameObject& ancestor) const;
  /// Reparents; with keepWorld the world position, rotation and scale stay as they are.
  void setParent(GameObject* parent, bool keepWorld = true);

  // Transform. Rotation is a unit quaternion; scale is per axis.
  glm::vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(glm::vec3 p) {
    localPosition_ = p;
    moved();
  }
  glm::quat localRotation() const { return localRotation_; }
  void setLocalRotation(glm::quat r) {
    localRotation_ = glm::normalize(r);
    moved();
  }
  glm::vec3 localScale() const { return localScale_; }
  void setLocalScale(glm::vec3 s) {
    localScale_ = s;
    moved();
  }
  /// Changes whenever the world transform may have changed (this object or an ancestor moved,
  /// turned, scaled or changed parents), so that what is placed from it can be kept until then.
  /// An ancestor's move reaches it once its world transform has been read since its last change
  /// (localToWorld(), as what is placed from it does); its own moves always do.
  uint32_t transformVersion() const { return transformVersion_; }

  /// Hears once of the next change of an object's world transform (a move, turn or scale of it
  /// or an ancestor, a new parent) or of its being marked for destruction: a system that keeps
  /// what it placed from many objects that stand still looks again only at those it heard of.
  class ChangeWatcher {
   public:
    virtual void objectChanged(GameObject& object) = 0;

   protected:
    ~ChangeWatcher() = default;
  };
  /// One watcher per object (a new one replaces the last); asked again after each notice.
  void watchNextChange(ChangeWatcher& watcher) {
    watcher_ = &watcher;
    transformFlags_ |= kTellsWatcher;
    // A root hears of its own moves; below one, a cache worked out now is dropped by an
    // ancestor's move, which so reaches this.
    if (parent_) world();
  }

  glm::vec3 position() const {
    return parent_ ? glm::vec3(parent_->localToWorld() * glm::vec4(localPosition_, 1.0f)) : localPosition_;
  }
  void setPosition(glm::vec3 world) {
    // Inline: traffic, walkers and vehicles set hundreds of roots' positions each step.
    localPosition_ = parent_ ? parent_->inverseTransformPoint(world) : world;
    moved();
  }
  /// A root's world rotation and scale are its own: no need to work out its matrix for them.
  glm::quat rotation() const { return parent_ ? world().rotation : localRotation_; }
  void setRotation(glm::quat world);
  /// Euler angles in degrees, applied in the order Z, X, Y (yaw last) like most editors show them.
  glm::vec3 eulerAngles() const;
  /// eulerAngles().y, the same figure, without working out the other two angles.
  float yawDegrees() const;
  void setEulerAngles(glm::vec3 degrees);
  glm::vec3 lossyScale() const { return parent_ ? world().scale : localScale_; }

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }  ///< +Z in world space
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }    ///< +X
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }       ///< +Y
  /// Kept until this object or an ancestor moves.
  const glm::mat4& localToWorld() const { return world().matrix; }
  glm::mat4 worldToLocal() const;
  glm::vec3 transformPoint(glm::vec3 local) const;
  glm::vec3 inverseTransformPoint(glm::vec3 world) const;
  glm::vec3 transformDirection(glm::vec3 local) const;
  glm::vec3 inverseTransformDirection(glm::vec3 world) const;
  void translate(glm::vec3 worldDelta) { setPosition(position() + worldDelta); }
  /// Turns +Z towards the point, keeping `up` as close as it can.
  void lookAt(glm::vec3 worldPoint, glm::vec3 up = {0, 1, 0});
  /// Rotates by Euler degrees about the local axes.
  void rotate(glm::vec3 degrees);

  // Components.
  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    attach(std::move(owned));
    return ref;
  }
  /// The first component that is a T, or nullptr. The answers for the last two types asked are
  /// kept until a component is added (none is ever taken away), so asking each frame is cheap.
  template <class T>
  T* getComponent() const {
    const void* type = TypeKey::of<T>();
    for (const FoundComponent& f : found_)
      if (f.type == type) return static_cast<T*>(f.component);
    T* found = nullptr;
    for (auto& c : components_)
      if ((found = dynamic_cast<T*>(c.get()))) break;
    found_[nextFound_] = {type, found};
    nextFound_ ^= 1;
    return found;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  /// This object first, then its descendants depth first; inactive ones included.
  template <class T>
  T* getComponentInChildren() const {
    if (auto* t = getComponent<T>()) return t;
    for (auto* c : children_)
      if (auto* t = c->getComponentInChildren<T>()) return t;
    return nullptr;
  }
  template <class T>
  T* getComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (auto* t = o->getComponent<T>()) return t;
    return nullptr;
  }
  size_t componentCount() const { return components_.size(); }
  Component& componentAt(size_t i) const { return *components_[i]; }

 private:
  friend class Scene;
  friend class Component;
  void attach(std::unique_ptr<Component> component);
  void refreshActive();  // recomputes activeInHierarchy for this subtree and runs the hooks
  bool destroyComponents();  // true when one was not destroyed yet
  void markDestroyPending();
  /// The world transform, worked out from the parent's on first use after a move.
  struct WorldTransform {
    glm::mat4 matrix{1.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
  };
  const WorldTransform& world() const {
    if (!(transformFlags_ & kWorldKept)) updateWorld();
    return world_;
  }
  void updateWorld() const;
  /// Drops the cached world transforms of this subtree. A valid cache always has valid ones
  /// above it, so the walk stops at a descendant whose cache is already gone.
  void moved() {
    // Its own version counts every move, whether or not its world was worked out since (a root's
    // position and rotation are read without it).
    ++transformVersion_;
    if (transformFlags_) passMoveOn();
  }
  /// The rest of a move: wakes the components waiting for it and drops the kept world
  /// transforms below.
  void passMoveOn();
  void wakeThoseWaitingForMove();

  Scene* scene_;
  uint64_t order_ = 0;  // creation order in its scene; orders the hook calls
  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // true only once its scene is live
  bool destroyPending_ = false;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  static constexpr size_t kComponentsKept = 8;  // room made at the first attach
  std::vector<std::unique_ptr<Component>> components_;
  /// getComponent's kept answers (a null type: none kept), the older one replaced first.
  struct FoundComponent {
    const void* type = nullptr;
    void* component = nullptr;
  };
  mutable FoundComponent found_[2];
  mutable uint8_t nextFound_ = 0;
  mutable WorldTransform world_;
  // One byte for all three, as every move of an object and its kept descendants reads them.
  static constexpr uint8_t kWorldKept = 1;        // world_ holds the current world transform
  static constexpr uint8_t kWakesComponents = 2;  // waitingForMove_ is set
  static constexpr uint8_t kTellsWatcher = 4;     // watcher_ is set
  mutable uint8_t transformFlags_ = 0;
  uint32_t transformVersion_ = 0;
  ChangeWatcher* watcher_ = nullptr;
  void tellWatcher() {
    ChangeWatcher* watcher = watcher_;
    watcher_ = nullptr;
    transformFlags_ &= uint8_t(~kTellsWatcher);
    watcher->objectChanged(*this);
  }
  Component* waitingForMove_ = nullptr;  // its components idle until it next moves, linked through them
};

}  // namespace platform

namespace platform {

inline Scene& Component::scene() const { return gameObject_->scene(); }

}  // namespace platform
