#pragma once
#include "platform/core/Component.h"

namespace platform {
class ClipAnimation;
class GameObject;
}  // namespace platform
class GamePlayScript;

/// The entrance zone of the restaurant or the family home: a trigger at the door. Every entry of
/// the hero opens the door from its closed pose and prompts him to eat; every exit closes it,
/// the clip running back from its end.
class AnimationPlayerScript : public platform::Component {
 public:
  /// Holds the door clip "door2".
  platform::ClipAnimation* doorOpeningAnimation = nullptr;

 private:
  GamePlayScript* gameplayscript = nullptr;  // found by name when the zone first runs

 public:
  /// Marks the entrance from afar; hidden at the first entry.
  platform::GameObject* enterypointParticle = nullptr;
  /// Where the hero is led on foot once he has got into his car in level 2.
  platform::GameObject* RestuarentPoint = nullptr;
  /// The chair's marker; hidden when the hero sits down.
  platform::GameObject* sitOnChairPoint = nullptr;

  void onTriggerEnter(platform::Collider& other) override;
  void onTriggerExit(platform::Collider& other) override;
  void listRequiredReferences(platform::RequiredReferences& out) const override;

 protected:
  void onStart() override;
};
