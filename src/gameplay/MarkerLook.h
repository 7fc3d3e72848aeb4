#pragma once
#include <string>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/ui/Color.h"

namespace platform {
class GameObject;
class Image;
class MeshRenderer;
}  // namespace platform

/// Gives a marker (an image of the interface, or the shapes of its object in the world) the
/// colour-blind-safe look while the player has it on: a colour every player tells apart, a dark
/// outline, and a shape of its own (images: a square instead of a disc; in the world, the
/// `safeOnly` object, shown only then); its own look otherwise. Takes effect at once.
class MarkerLook : public platform::Component {
 public:
  platform::Image* image = nullptr;
  glm::vec3 safeColor{1.0f};
  float outline = 3.0f;  ///< reference units, around an image in the safe look
  platform::GameObject* safeOnly = nullptr;

 protected:
  void onCreate() override;
  void onLateFrame() override;

 private:
  void show(bool safe);

  platform::Color imageColor_{};
  std::string imageSprite_;
  float imageOutline_ = 0.0f;
  std::vector<std::pair<platform::MeshRenderer*, glm::vec3>> meshes_;  // with their own colours
  bool safe_ = false;
};
