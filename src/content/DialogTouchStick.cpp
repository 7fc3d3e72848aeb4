/*
 * Puts a TouchStickHider on whichever of five named dialogs the scene already holds, so call it
 * after building them.
 */
#include "content/DialogTouchStick.h"

#include "platform/core/GameObject.h"
#include "platform/input/TouchStickHider.h"

namespace content {

void hideTouchStickUnderDialogs(platform::Scene& scene) {
  for (const char* name : {"ObjectiveDialog", "PauseDialog", "GameOverDialog", "RateUsDialog", "ReviveDialog"})
    if (platform::GameObject* dialog = scene.find(name)) dialog->addComponent<platform::TouchStickHider>();
}

}  // namespace content
