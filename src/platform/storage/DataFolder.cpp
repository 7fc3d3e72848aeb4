/*
 * Picks the save folder from the first usable source; the one-argument form passes the
 * environment's values to the other, whose result depends on its arguments alone.
 */
#include "platform/storage/DataFolder.h"

#include <cstdlib>

namespace platform {

std::string dataFolder(const std::string& override, const char* xdgDataHome, const char* home) {
  if (!override.empty()) return override;
  if (xdgDataHome && xdgDataHome[0] == '/') return std::string(xdgDataHome) + "/motorcade";
  if (home && home[0] == '/') return std::string(home) + "/.local/share/motorcade";
  return "";
}

std::string dataFolder(const std::string& override) {
  return dataFolder(override, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

}  // namespace platform
