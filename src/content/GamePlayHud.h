#pragma once
#include <vector>

namespace platform {
class GameObject;
class Scene;
class Text;
}  // namespace platform
class GameOverScript;
class GamePlayScript;
class IntelligentDistanceCalculator;

namespace content {

struct LevelError;

/// What the HUD builder made, for the scene to wire to the countdown and the level end.
struct GamePlayHud {
  platform::GameObject* miniMap = nullptr;
  platform::Text* timer = nullptr;
  platform::GameObject* controls = nullptr;  ///< the touch controls' canvas
  platform::GameObject* dialogs = nullptr;   ///< the dialogs' canvas
};

/// The gameplay HUD (timer, pause button, minimap, direction arrows, both indicators' screen
/// parts), the touch controls' canvas, and the objective, pause, resume-countdown and prompt
/// dialogs, set on `gameplay`.
GamePlayHud buildGamePlayHud(platform::Scene& scene, GamePlayScript& gameplay, IntelligentDistanceCalculator& onFoot,
                             IntelligentDistanceCalculator& driving);

/// The level-end panels: complete or failed with the reward, the rating prompt and the revive offer.
void buildLevelEnd(platform::Scene& scene, platform::GameObject& dialogs, GameOverScript& gameOver);

/// In place of the objective, when the level's file is faulty: what is wrong, and the way back
/// to the menu.
void buildLevelFileProblem(platform::Scene& scene, platform::GameObject& dialogs, GamePlayScript& gameplay, int level,
                           const std::vector<LevelError>& errors);

}  // namespace content
