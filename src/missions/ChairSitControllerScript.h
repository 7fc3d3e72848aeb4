#pragma once
#include "platform/core/Component.h"

namespace platform {
class GameObject;
}

/// The zone at the hero's chair: the sit button shows while he stands in it.
class ChairSitControllerScript : public platform::Component {
 public:
  /// The sit button, bound to GamePlayScript::OnSitChairBtn.
  platform::GameObject* eatbtn = nullptr;

  void onTriggerEnter(platform::Collider& other) override;
  void onTriggerExit(platform::Collider& other) override;
  void listRequiredReferences(platform::RequiredReferences& out) const override;
};
