#pragma once
#include "platform/core/Component.h"

namespace platform {
class GameObject;
}
class GamePlayScript;

/// The president's pickup zone. The player's car arriving starts the pickup: 3 s later the
/// president walks to his car, 8 s after that he rides with it, and 2 s later the motorcade
/// drives off. The player leaving on foot once the president walks fails the level.
class Level1ControllerScript : public platform::Component {
 public:
  /// Carries PresidentControllerScript.
  platform::GameObject* President = nullptr;
  /// The president's car, with SplineMoveCarControllerScript; he is attached to it.
  platform::GameObject* Car1 = nullptr;
  /// The second motorcade car, with SplineMoveCarControllerScript.
  platform::GameObject* Car2 = nullptr;
  /// A pickup was triggered and no "Player" has left the zone since.
  bool isstarted = false;
  /// The president has begun walking; never reset.
  bool ispresidentmoving = false;
  /// Found by the name "GamePlayScript" when the component first runs.
  GamePlayScript* gameplayscript = nullptr;
  /// The marker shown to the player; hidden when the president starts walking.
  platform::GameObject* presidentPickUpPoint = nullptr;
  /// What the driving indicator points at once the president walks.
  platform::GameObject* presidentCar = nullptr;

  void onTriggerEnter(platform::Collider& other) override;
  void onTriggerExit(platform::Collider& other) override;

  /// The pickup, 13 s from the car's arrival to the motorcade's start.
  platform::Sequence StartPresident();

  void listRequiredReferences(platform::RequiredReferences& out) const override;

 protected:
  void onStart() override;
};
