#pragma once
#include <cstdint>
#include <vector>

#include "frontend/CarSpecification.h"
#include "platform/core/Component.h"

namespace platform {
class GameObject;
class OrbitCamera;
class Text;
}  // namespace platform
class SoundManagerScript;

/// The car-selection screen: five cars, the first always owned and the others bought with
/// cash; the chosen car's power, weight, torque and damage, play for an owned car and buy (with its price) for
/// one that is not, the purchase and not-enough-cash dialogs, and the way on to the level or
/// back to the main menu.
class CarSelectionScript : public platform::Component {
 public:
  static constexpr int kCarCount = 5;

  SoundManagerScript* soundManager_Script = nullptr;
  platform::GameObject* loading_Image = nullptr;
  /// The record of car i at index i.
  std::vector<CarSpecification> carSpecification;
  /// The showcased model, hidden while a dialog or the loading screen is up.
  platform::GameObject* superHero = nullptr;
  platform::GameObject* play_Button = nullptr;
  /// Its first child carries the price text.
  platform::GameObject* buy_Button = nullptr;
  platform::GameObject* carPrev_Button = nullptr;
  platform::Text* levelNumber_Text = nullptr;
  platform::Text* dollar_text = nullptr;
  platform::GameObject* hover_Image = nullptr;
  platform::GameObject* notEnoughCash_ForCar_Dialog = nullptr;
  platform::Text* power_Text = nullptr;
  platform::Text* weight_Text = nullptr;
  platform::Text* torque_Text = nullptr;
  platform::Text* damage_Text = nullptr;
  /// The lock marker of car i at index i.
  std::vector<platform::GameObject*> locked;
  platform::GameObject* buyCar_Dailog = nullptr;

  void PressedPlayerButton(int Player);
  void ChangeHove(platform::GameObject& levelButtonObject);
  void PurchaseCar();
  void Yes_BuyCar_Button();
  void No_BuyCar_Button();
  void DialogBackButton_OnClick();
  void LetsStart();
  void BackButton_OnClick();

  int32_t selectedCar() const { return currentCar; }
  /// The orbit camera of this screen's object, taken at start-up.
  platform::OrbitCamera* orbitCamera() const { return currentOrbitCamera_Script; }

 protected:
  void listRequiredReferences(platform::RequiredReferences& out) const override;
  void onStart() override;

 private:
  void playCue(const char* cue);
  void ShowSpecification(int32_t car);
  bool owned(int32_t car) const;
  void leaveFor(const char* sceneName);
  void showCash();

  int32_t currentCash = 0;
  int32_t currentLevelNumber = 0;
  int32_t currentCar = 0;
  platform::OrbitCamera* currentOrbitCamera_Script = nullptr;
};
