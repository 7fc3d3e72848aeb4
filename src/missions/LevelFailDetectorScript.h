#pragma once
#include "platform/core/Component.h"

class GamePlayScript;

/// A trigger volume round a level's play area: the player's car leaving it fails the level
/// 2 s of scaled time later.
class LevelFailDetectorScript : public platform::Component {
 public:
  GamePlayScript* gameplayscript = nullptr;

  void onTriggerExit(platform::Collider& other) override;

  void listRequiredReferences(platform::RequiredReferences& out) const override;
};
