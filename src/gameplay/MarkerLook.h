#pragma once
#include <string>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/ui/Color.h"

namespace platform {
class Image;
class MeshRenderer;
}  // namespace platform

/// Gives a marker (an image of the interface, or a shape in the world) the colour-blind-safe
/// look while the player has it on: a colour every player tells apart, a dark outline, and for
/// images a square instead of a disc; its own look otherwise. Takes effect at once.
class MarkerLook : public platform::Component {
 public:
  platform::Image* image = nullptr;
  platform::MeshRenderer* mesh = nullptr;
  glm::vec3 safeColor{1.0f};
  float outline = 3.0f;  ///< reference units, around an image in the safe look

 protected:
  void onCreate() override;
  void onLateFrame() override;

 private:
  void show(bool safe);

  platform::Color imageColor_{};
  std::string imageSprite_;
  float imageOutline_ = 0.0f;
  glm::vec3 meshColor_{0.0f};
  bool safe_ = false;
};
