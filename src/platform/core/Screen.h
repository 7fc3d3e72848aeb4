#pragma once

namespace platform {

/// The size of what the game is drawn into, in pixels; set by the app when the window or
/// canvas changes. Headless runs keep the default.
struct Screen {
  int width = 1280;
  int height = 720;
  /// How much larger than laid out the player wants the interface's texts and their boxes
  /// (1 = as laid out); the UI grows each panel by up to this much while it stays on screen.
  float textScale = 1.0f;
  /// Markers drawn in the colour-blind-safe look: colours every player tells apart, with a shape
  /// and an outline of their own.
  bool safeMarkers = false;
  /// Cameras turn after what they follow more gently, for players whom motion troubles.
  bool reducedMotion = false;
  float aspect() const { return height > 0 ? float(width) / float(height) : 1.0f; }
};

}  // namespace platform
