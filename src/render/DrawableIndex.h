#pragma once
#include <cstdint>
#include <optional>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace platform {
class Camera;
class Component;
class Environment;
class GameObject;
class Scene;
}

namespace render {

/// The components of a scene that the renderer reads each frame (meshes, figures, cars, bikes,
/// the map's route and labels, the environment and the cameras), each with its kind, in the
/// scene's order: objects in creation order, then their components in place. It is found anew
/// only when the scene's structure changed (an object gained a component, changed parent, came
/// or went), so a drawn frame asks no component what it is. Whether each is active and
/// enabled, and everything it draws, is read at the time of drawing.
class DrawableIndex {
 public:
  enum class Kind : uint8_t { Mesh, Figure, Car, Bike, MapRoute, MapLabel, Environment };
  struct Entry {
    const platform::GameObject* object;
    const platform::Component* component;
    Kind kind;
    bool ridesVehicle;  ///< a figure under an object with a car or bike look: no shadow of its own
  };

  /// Brings the index up to date with `scene`: a walk over every component when its structure
  /// changed since the last call (or it is another scene), else nothing.
  void update(const platform::Scene& scene);
  /// Drops what it holds; the next update walks the scene again.
  void clear();

  const std::vector<Entry>& drawables() const { return drawables_; }
  const std::vector<const platform::Camera*>& cameras() const { return cameras_; }
  /// The Environment entries of drawables(), in the same order.
  const std::vector<const platform::Environment*>& environments() const { return environments_; }
  /// How many times update walked a scene: once per change of structure.
  uint64_t walks() const { return walks_; }

 private:
  void rebuild(const platform::Scene& scene);
  /// What a component of one type is for the renderer.
  struct TypeKind {
    std::optional<Kind> kind;
    bool camera = false;
  };
  const TypeKind& kindOfType(const platform::Component& c);

  const platform::Scene* scene_ = nullptr;
  uint64_t version_ = 0;
  uint64_t walks_ = 0;
  std::vector<Entry> drawables_;
  std::vector<const platform::Camera*> cameras_;
  std::vector<const platform::Environment*> environments_;
  /// The kind of each component type met so far (by its type's record; a type with two records
  /// is only asked twice).
  std::unordered_map<const std::type_info*, TypeKind> kinds_;
};

}  // namespace render
