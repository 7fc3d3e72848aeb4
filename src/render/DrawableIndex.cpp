/*
 * Keeps flat lists of what a scene draws, so that a frame need not search its objects. update
 * compares the scene and its engine's structure version with those of the last walk and calls
 * rebuild on a difference, which fills all three lists in one pass. They hold plain pointers into
 * the scene, so update must run after a structural change before they are read again.
 */
#include "render/DrawableIndex.h"

#include <optional>
#include <typeinfo>

#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/visual/BikeVisual.h"
#include "platform/visual/CarVisual.h"
#include "platform/visual/Environment.h"
#include "platform/visual/Figure.h"
#include "platform/visual/MapLabel.h"
#include "platform/visual/MapRoute.h"
#include "platform/visual/MeshRenderer.h"

namespace render {

namespace {

// The first kind the component is, in the order the collector has always asked.
std::optional<DrawableIndex::Kind> kindOf(const platform::Component& c) {
  using Kind = DrawableIndex::Kind;
  if (dynamic_cast<const platform::MeshRenderer*>(&c)) return Kind::Mesh;
  if (dynamic_cast<const platform::Figure*>(&c)) return Kind::Figure;
  if (dynamic_cast<const platform::CarVisual*>(&c)) return Kind::Car;
  if (dynamic_cast<const platform::BikeVisual*>(&c)) return Kind::Bike;
  if (dynamic_cast<const platform::MapRoute*>(&c)) return Kind::MapRoute;
  if (dynamic_cast<const platform::MapLabel*>(&c)) return Kind::MapLabel;
  if (dynamic_cast<const platform::Environment*>(&c)) return Kind::Environment;
  return std::nullopt;
}

bool ridesAVehicle(const platform::GameObject& o) {
  // Starts at the parent, so a vehicle look on the figure's own object does not count.
  for (const platform::GameObject* p = o.parent(); p; p = p->parent())
    if (p->getComponent<platform::CarVisual>() || p->getComponent<platform::BikeVisual>()) return true;
  return false;
}

}  // namespace

void DrawableIndex::update(const platform::Scene& scene) {
  const uint64_t version = scene.engine().structureVersion();
  // Scenes of one engine share its version number, so the address has to match as well.
  if (&scene == scene_ && version == version_) return;
  rebuild(scene);
  scene_ = &scene;
  version_ = version;
}

void DrawableIndex::clear() {
  // A null scene matches no real one, which forces the next walk; the kinds found by type still
  // hold and are kept.
  scene_ = nullptr;
  version_ = 0;
  drawables_.clear();
  cameras_.clear();
  environments_.clear();
}

// What a component is depends on its type alone: asked once a type, as a page's wasm casts slowly.
const DrawableIndex::TypeKind& DrawableIndex::kindOfType(const platform::Component& c) {
  // The casts run only for a type not met before; later components of that type reuse the stored
  // answer.
  const auto [at, fresh] = kinds_.try_emplace(&typeid(c));
  if (fresh) at->second = {kindOf(c), dynamic_cast<const platform::Camera*>(&c) != nullptr};
  return at->second;
}

// Kept vectors: a rebuild allocates only when the scene has more drawn components than ever.
void DrawableIndex::rebuild(const platform::Scene& scene) {
  ++walks_;
  drawables_.clear();
  cameras_.clear();
  environments_.clear();
  for (const auto& owned : scene.objects()) {
    const platform::GameObject& o = *owned;
    for (size_t i = 0; i < o.componentCount(); ++i) {
      const platform::Component& c = o.componentAt(i);
      const TypeKind& type = kindOfType(c);
      const std::optional<Kind> kind = type.kind;
      // Riding depends on the object's parents, not on the type, so it is worked out per figure
      // and not cached with the kind.
      if (kind) drawables_.push_back({&o, &c, *kind, *kind == Kind::Figure && ridesAVehicle(o)});
      if (kind == Kind::Environment) environments_.push_back(static_cast<const platform::Environment*>(&c));
      else if (type.camera) cameras_.push_back(static_cast<const platform::Camera*>(&c));
    }
  }
}

}  // namespace render
