#pragma once
#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

/// The front end's steps on scene-set references: an unset one is a scene error, and the step
/// that needs it is left out.
namespace scene_refs {

inline void setActive(platform::GameObject* object, bool active) {
  if (object) object->setActive(active);
}

inline void setText(platform::Text* text, std::string value) {
  if (text) text->text = std::move(value);
}

}  // namespace scene_refs
