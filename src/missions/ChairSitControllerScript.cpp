#include "missions/ChairSitControllerScript.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

void ChairSitControllerScript::onTriggerEnter(platform::Collider& other) {
  if (other.gameObject().compareTag("Player") && eatbtn) eatbtn->setActive(true);
}

void ChairSitControllerScript::onTriggerExit(platform::Collider& other) {
  if (other.gameObject().compareTag("Player") && eatbtn) eatbtn->setActive(false);
}
