#pragma once

/// The names the game loads scenes by; the content layer registers its builders under the
/// same constants, so a name is written once.
inline constexpr const char* kMainMenuScene = "MainMenu";
inline constexpr const char* kGamePlayScene = "GamePlay";
