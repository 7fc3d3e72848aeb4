#pragma once
#include <string>
#include <vector>

namespace platform {

/// One item of a settings text: what stands before '#', without the blanks around it.
struct SettingItem {
  int number = 0;  ///< counted from 1, empty items included: the line number of a file
  std::string text;
};

/// `s` without the spaces, tabs and carriage returns around it.
std::string trimBlanks(const std::string& s);

/// The non-empty items of `text` split at `separator` ('\n' for a file, ',' for the command line).
std::vector<SettingItem> settingItems(const std::string& text, char separator);

}  // namespace platform
