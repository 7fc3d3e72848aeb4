#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace platform {
class KeyBindings;
class Text;
}

/// The settings dialog's pages of our own: text size, colour-blind-safe markers, reduced camera
/// motion and the resume countdown; the keys and gamepad buttons of each action (press the
/// action, then the key or button for it; Escape keeps the old one), hold or tap to board, a
/// reset; the touch controls' side, size and opacity. Each change is shown, saved and put into
/// play at once.
class AccessibilitySettingsScript : public platform::Component {
 public:
  platform::Text* textSize_Text = nullptr;
  platform::Text* safeMarkers_Text = nullptr;
  platform::Text* reducedMotion_Text = nullptr;
  platform::Text* routeGuidance_Text = nullptr;
  platform::Text* resumeCountdown_Text = nullptr;
  platform::Text* boarding_Text = nullptr;
  platform::Text* touchHand_Text = nullptr;
  platform::Text* touchSize_Text = nullptr;
  platform::Text* touchOpacity_Text = nullptr;
  /// One caption per action of PlayerSettings::DefaultBindings(), in its order.
  std::vector<platform::Text*> binding_Texts;

  void TextSize_Next();
  void SafeMarkers_Toggle();
  void ReducedMotion_Toggle();
  void RouteGuidance_Toggle();
  void ResumeCountdown_Toggle();
  void Boarding_Toggle();
  void TouchHand_Toggle();
  void TouchSize_Next();
  void TouchOpacity_Next();
  /// Waits for the next key (or gamepad button, where the action has one) for action `index`.
  void Rebind(size_t index);
  void ResetControls();

  /// What each setting's caption says.
  static std::string SwitchCaption(bool on) { return on ? "ON" : "OFF"; }

 protected:
  void onStart() override;
  void onFrame() override;

 private:
  void changed();
  void showAll();
  void showBinding(size_t index);
  void showBinding(const platform::KeyBindings& bindings, size_t index);

  std::optional<size_t> waitingFor_;
  int64_t waitingSince_ = 0;  // the frame of the press that asked: its own key binds nothing
};
