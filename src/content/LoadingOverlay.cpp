/*
 * Builds the loading screen as one tree under a dark backdrop: two radial discs that a smaller
 * disc on top turns into rings, a caption, and a bar that starts switched off. The overlay's
 * script receives pointers to the backdrop and both discs. The backdrop also carries the
 * LoadingProgress component, so while it is inactive LoadingProgress::showOn passes its bar by.
 */
#include "content/LoadingOverlay.h"

#include "content/LoadingProgress.h"
#include "content/UiBuilder.h"
#include "gameplay/LoadingScript.h"

namespace content {

namespace {
constexpr platform::Color kAccent = platform::rgba32(232, 176, 48);
constexpr platform::Color kWhite = platform::rgba32(255, 255, 255);
constexpr platform::Color kBackground = platform::rgba32(10, 12, 18, 245);
constexpr platform::Color kTrack = platform::rgba32(51, 64, 90);

}  // namespace

/// A thin bar under "Loading...", shown only while the next scene is built over several frames.
void addLoadingProgressBar(platform::Scene& scene, platform::GameObject& bg) {
  // The component goes on the backdrop and not on the track, because showOn tests whether its
  // object is active and the track starts inactive.
  auto& progress = bg.addComponent<LoadingProgress>();
  auto& track = ui::image(scene, "LoadingProgress", bg, {{0.5f, 0.5f}, {0, -150}, {320, 8}}, kTrack).gameObject();
  auto& fill = ui::image(scene, "LoadingProgressFill", track, ui::kFill, kAccent);
  fill.fillMethod = platform::FillMethod::Horizontal;
  fill.fillOrigin = 0;
  fill.setFillAmount(0.0f);
  // The fill is the track's child, so this one switch hides both until LoadingProgress::show turns
  // the track on.
  track.setActive(false);
  progress.bar = &track;
  progress.fill = &fill;
}

LoadingScript& buildLoadingOverlay(platform::Scene& scene, platform::GameObject& holder) {
  auto& loading = holder.addComponent<LoadingScript>();
  auto& bg = ui::image(scene, "LoadingBg", holder, ui::kFill, kBackground).gameObject();
  auto ring = [&](const char* name, float size, float fill) -> platform::Image& {
    auto& img = ui::image(scene, name, bg, {{0.5f, 0.5f}, {0, 20}, {size, size}}, kAccent, "circle");
    img.fillMethod = platform::FillMethod::Radial360;
    img.fillClockwise = true;
    img.setFillAmount(fill);
    return img;
  };
  // Largest disc first, as each later one covers the middle of the one before: 170 over 124 leaves
  // a band of 23 units, 124 over 84 one of 20.
  loading.loading_OutterCircle_Image = &ring("LoadingOuterRing", 170, 0.0f);
  loading.loading_InnerCircle_Image = &ring("LoadingInnerRing", 124, 1.0f);
  loading.loading_InnerCircle_Image->color = kWhite;
  // A hole in the middle turns the two discs into rings.
  ui::image(scene, "LoadingRingHole", bg, {{0.5f, 0.5f}, {0, 20}, {84, 84}}, platform::rgba32(10, 12, 18), "circle");
  ui::label(scene, "LoadingText", bg, {{0.5f, 0.5f}, {0, -110}, {400, 50}}, "Loading...", 34);
  addLoadingProgressBar(scene, bg);
  bg.setActive(false);
  loading.loadingBg = &bg;
  return loading;
}

}  // namespace content
