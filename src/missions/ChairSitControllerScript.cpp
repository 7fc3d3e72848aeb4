/*
 * Shows the button when a collider tagged "Player" enters the trigger and hides it when one
 * leaves; the tag is tested first, so for other colliders the button is not even checked.
 */
#include "missions/ChairSitControllerScript.h"

#include "platform/core/GameObject.h"
#include "platform/core/RequiredReferences.h"
#include "platform/physics/Collider.h"

void ChairSitControllerScript::onTriggerEnter(platform::Collider& other) {
  if (other.gameObject().compareTag("Player") && wired(eatbtn, "eatbtn")) eatbtn->setActive(true);
}

void ChairSitControllerScript::onTriggerExit(platform::Collider& other) {
  if (other.gameObject().compareTag("Player") && wired(eatbtn, "eatbtn")) eatbtn->setActive(false);
}

void ChairSitControllerScript::listRequiredReferences(platform::RequiredReferences& out) const {
  out.require("eatbtn", eatbtn);
}
