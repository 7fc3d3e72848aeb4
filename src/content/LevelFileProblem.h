#pragma once
#include "platform/core/Component.h"

class GamePlayScript;

namespace content {

/// A level whose file is faulty cannot be played: its dialog tells why, and the game goes back
/// to the menu when the player presses its button or, without him, after `seconds`.
class LevelFileProblem : public platform::Component {
 public:
  GamePlayScript* gameplay = nullptr;
  float seconds = 8.0f;  ///< of scaled time before the game goes back by itself

  /// The dialog's button; the first call (or the wait running out) leaves, later ones do nothing.
  void BackToMenu_OnClick();

  void listRequiredReferences(platform::RequiredReferences& out) const override;

 protected:
  void onStart() override;

 private:
  platform::Sequence backLater();
  bool leaving_ = false;
};

}  // namespace content
