#pragma once
#include <string>

namespace platform {

/// Where the game keeps its saved data: `override` when given (--data-dir), else
/// $XDG_DATA_HOME/motorcade, else $HOME/.local/share/motorcade; empty when none of them is
/// known. Either variable counts only as an absolute path, as the XDG rules say.
std::string dataFolder(const std::string& override, const char* xdgDataHome, const char* home);
/// The same, from the process environment.
std::string dataFolder(const std::string& override);

}  // namespace platform
