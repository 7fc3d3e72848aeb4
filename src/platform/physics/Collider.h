#pragma once
#include <cstdint>
#include <cstring>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace platform {

class RigidBody;
class PhysicsWorld;

enum class ColliderShape { Box, Sphere, Capsule };

/// An axis-aligned box in world space.
struct Bounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
  bool intersects(const Bounds& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
           min.z <= o.max.z && o.min.z <= max.z;
  }
};

/// A collider's shape placed in the world, with its object's position, rotation and scale.
/// Sphere and capsule are both a segment a..b swept by `radius` (a == b for a sphere).
struct WorldShape {
  ColliderShape kind = ColliderShape::Sphere;
  glm::vec3 center{0.0f};
  glm::mat3 axes{1.0f};        ///< box: unit axes as columns
  glm::vec3 halfExtents{0.0f};  ///< box
  glm::vec3 a{0.0f}, b{0.0f};   ///< sphere, capsule
  float radius = 0.0f;          ///< sphere, capsule
};

/// Base of the box, sphere and capsule colliders. An enabled collider on an active object takes
/// part in the physics world; a trigger collider reports what overlaps it to the components of
/// its own object (Component::onTriggerEnter/Stay/Exit). Disabling it, or deactivating or
/// destroying its object, takes it out at once and silently: no leave is reported for it.
class Collider : public Component {
 public:
  /// A trigger reports what overlaps it and is not solid.
  bool isTrigger() const { return isTrigger_; }
  void setTrigger(bool trigger);
  /// In the object's local space.
  glm::vec3 center() const { return center_; }
  void setCenter(glm::vec3 center) { setFigure(center_, center); }

  ColliderShape shape() const { return shape_; }
  /// Kept from step to step until the object (or an ancestor) moves or a figure of the
  /// collider changes, so colliders that stand still cost nothing to place.
  WorldShape worldShape() const { return placed().shape; }
  Bounds bounds() const { return placed().bounds; }
  /// The rigid body on this object or the nearest ancestor; nullptr for a static collider.
  /// Kept until an object of the engine changes parent or gains a component.
  RigidBody* attachedRigidBody() const;
  /// True while the collider is in the physics world (enabled, on an active object).
  bool inWorld() const { return inWorld_; }

 protected:
  explicit Collider(ColliderShape shape) : shape_(shape) {}
  /// Each figure the shape is placed from is written through here, so that the world hears of
  /// a change at once instead of looking at every collider every step. The same bits written
  /// again change nothing: the shape stays as placed.
  template <class T>
  void setFigure(T& figure, const T& value) {
    if (std::memcmp(&figure, &value, sizeof(T)) == 0) return;
    figure = value;
    figuresChanged();
  }
  /// The object's transform, as a subclass needs it to place its shape.
  struct Placement {
    const glm::mat4* localToWorld;  ///< the object's own, kept by it; none for a root
    glm::mat3 rotation{1.0f};
    glm::vec3 scale{1.0f};  ///< absolute lossy scale
    glm::vec3 rootPosition{0.0f}, rootScale{1.0f};  ///< a root's own
    glm::vec3 point(glm::vec3 local) const {
      if (localToWorld) return glm::vec3(*localToWorld * glm::vec4(local, 1.0f));
      // A root's matrix (translation × rotation × scale) times the point, as the same products
      // and sums in the same order, without working the matrix out.
      return ((rotation[0] * rootScale[0]) * local.x + (rotation[1] * rootScale[1]) * local.y) +
             ((rotation[2] * rootScale[2]) * local.z + rootPosition);
    }
  };
  virtual void placeShape(const Placement& p, WorldShape& out) const = 0;
  void onEnable() override;
  void onDisable() override;

 private:
  friend class PhysicsWorld;
  friend class RigidBody;
  /// The shape as last placed.
  struct Placed {
    WorldShape shape;
    Bounds bounds;
    uint32_t transformVersion = 0;
    uint64_t stamp = 0;  ///< a new one each time the shape placed anew comes out other than it was
    bool valid = false;  ///< placed at least once
    bool current = false;  ///< no figure has changed since
  };
  /// Asked a few hundred times a step, mostly of colliders that stand still: the check is inline.
  const Placed& placed() const {
    if (placed_.current && placed_.transformVersion == gameObject().transformVersion()) return placed_;
    return place();
  }
  const Placed& place() const;
  void figuresChanged();
  /// attachedRigidBody() for the engine's current structure version, as the world knows it.
  RigidBody* bodyAt(uint64_t structureVersion) const {
    if (bodyVersion_ != structureVersion) findBody(structureVersion);
    return body_;
  }
  void findBody(uint64_t structureVersion) const;
  ColliderShape shape_;
  bool isTrigger_ = false;
  glm::vec3 center_{0.0f};
  mutable Placed placed_;
  mutable uint64_t placements_ = 0;
  // The trigger pass that last placed the collider (its place in that pass, its stamp and
  // whether it was a trigger then): one unchanged since the pass before keeps its overlaps
  // with the triggers that are unchanged too.
  uint64_t overlapPass_ = 0;
  int overlapIndex_ = -1;
  uint64_t overlapStamp_ = 0;
  bool overlapTrigger_ = false;
  // As a trigger: the cell size its span was last worked out for, and whether it spans more
  // cells than the trigger pass bins.
  float spanCell_ = 0.0f;
  bool spansMany_ = false;
  uint32_t memberHint_ = 0;  // where it last stood in a large trigger's set: tried first
  uint32_t stillIndex_ = ~uint32_t(0);  // its place among the world's colliders with no body
  uint32_t moverIndex_ = ~uint32_t(0);  // its place among those with one
  mutable RigidBody* body_ = nullptr;
  mutable uint64_t bodyVersion_ = 0;  // the engine's structure version body_ was found at
  uint64_t serial_ = 0;  // given by the world on first entry; orders events; never wraps
  PhysicsWorld* world_ = nullptr;  // the one it last entered
  bool inWorld_ = false;
};

/// Overlap of two placed shapes; touching counts.
bool shapesOverlap(const WorldShape& a, const WorldShape& b);
Bounds boundsOf(const WorldShape& s);
/// Whether the two are the very same figures (an undefined one is never the same). Inline: it
/// is asked at every placing, and mostly answered by the centres.
inline bool sameShape(const WorldShape& a, const WorldShape& b) {
  return a.kind == b.kind && a.center == b.center && a.axes == b.axes && a.halfExtents == b.halfExtents && a.a == b.a &&
         a.b == b.b && a.radius == b.radius;
}

}  // namespace platform
