#pragma once
#include "platform/core/Component.h"

namespace platform {
class Image;
class Scene;
}  // namespace platform

namespace content {

/// The bar under a loading overlay's rings: while the next scene is built over several frames
/// it shows how much of it is built; hidden otherwise.
class LoadingProgress : public platform::Component {
 public:
  platform::GameObject* bar = nullptr;  ///< the track, with the fill inside it
  platform::Image* fill = nullptr;      ///< filled from the left by the share built

  /// Shows `share` (0 to 1) of the build done.
  void show(float share);

  /// Shows `share` on every loading bar of `scene` whose overlay is shown.
  static void showOn(platform::Scene& scene, float share);
};

}  // namespace content
