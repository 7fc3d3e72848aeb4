/*
 * Keeps the marker's own look from creation and writes either that or the safe look when the
 * player's setting flips. The setting is polled late in each frame, and nothing is written while
 * it stays the same.
 */
#include "gameplay/MarkerLook.h"

#include "platform/core/GameObject.h"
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
  for (platform::MeshRenderer* mesh : gameObject().getComponents<platform::MeshRenderer>())
    meshes_.emplace_back(mesh, mesh->color);
  // Matches `safe_`, which starts false, so the first late frame calls show() only if the setting
  // is already on.
  if (safeOnly) safeOnly->setActive(false);
}

void MarkerLook::onLateFrame() {
  const bool safe = scene().screen().safeMarkers;
  if (safe != safe_) show(safe);
}

void MarkerLook::show(bool safe) {
  safe_ = safe;
  if (image) {
    // The image's own alpha is kept in both looks.
    image->color = safe ? platform::Color{safeColor.r, safeColor.g, safeColor.b, imageColor_.a} : imageColor_;
    image->sprite = safe ? std::string() : imageSprite_;
    image->outline = safe ? outline : imageOutline_;
    const glm::vec3 rim = platform::palette::safe::kOutline;
    image->outlineColor = {rim.r, rim.g, rim.b, 1.0f};
  }
  for (auto& [mesh, own] : meshes_) mesh->color = safe ? safeColor : own;
  if (safeOnly) safeOnly->setActive(safe);
}
