/*
 * Cuts a settings text into numbered, trimmed items, dropping comments and blank entries.
 */
#include "platform/services/SettingItems.h"

namespace platform {

std::string trimBlanks(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  // For " a b " the first kept index is 1 and the last is 3, giving the three characters "a b".
  return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

std::vector<SettingItem> settingItems(const std::string& text, char separator) {
  std::vector<SettingItem> items;
  size_t begin = 0;
  for (int number = 1; begin <= text.size(); ++number) {
    size_t end = text.find(separator, begin);
    if (end == std::string::npos) end = text.size();
    std::string item = text.substr(begin, end - begin);
    if (const auto hash = item.find('#'); hash != std::string::npos) item.resize(hash);
    item = trimBlanks(item);
    if (!item.empty()) items.push_back({number, std::move(item)});
    // After the last item this becomes text.size() + 1, which ends the loop.
    begin = end + 1;
  }
  return items;
}

}  // namespace platform
