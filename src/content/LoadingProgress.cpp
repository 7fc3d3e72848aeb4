/*
 * Turns a share of work done into the loading bar's fill, for one bar or for those in a scene
 * whose object is active.
 */
#include "content/LoadingProgress.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Image.h"

namespace content {

void LoadingProgress::show(float share) {
  if (!bar || !fill) return;
  bar->setActive(true);
  // Out-of-range shares are held at the ends: 1.2 shows a full bar.
  fill->setFillAmount(std::clamp(share, 0.0f, 1.0f));
}

void LoadingProgress::showOn(platform::Scene& scene, float share) {
  for (LoadingProgress* progress : scene.findComponents<LoadingProgress>())
    if (progress->gameObject().activeInHierarchy()) progress->show(share);
}

}  // namespace content
