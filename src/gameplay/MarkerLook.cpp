#include "gameplay/MarkerLook.h"

#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/ui/Image.h"
#include "platform/visual/MeshRenderer.h"
#include "platform/visual/Palette.h"

void MarkerLook::onCreate() {
  if (image) {
    imageColor_ = image->color;
    imageSprite_ = image->sprite;
    imageOutline_ = image->outline;
  }
  if (mesh) meshColor_ = mesh->color;
}

void MarkerLook::onLateFrame() {
  const bool safe = scene().screen().safeMarkers;
  if (safe != safe_) show(safe);
}

void MarkerLook::show(bool safe) {
  safe_ = safe;
  if (image) {
    image->color = safe ? platform::Color{safeColor.r, safeColor.g, safeColor.b, imageColor_.a} : imageColor_;
    image->sprite = safe ? std::string() : imageSprite_;
    image->outline = safe ? outline : imageOutline_;
    const glm::vec3 rim = platform::palette::safe::kOutline;
    image->outlineColor = {rim.r, rim.g, rim.b, 1.0f};
  }
  if (mesh) mesh->color = safe ? safeColor : meshColor_;
}
