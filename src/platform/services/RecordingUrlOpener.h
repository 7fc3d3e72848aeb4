#pragma once
#include <string>
#include <vector>

#include "platform/services/UrlOpener.h"

namespace platform {

/// Keeps the addresses it was asked to open, after the same checks as the system opener.
class RecordingUrlOpener : public UrlOpener {
 public:
  bool open(const std::string& url) override {
    if (!urlRefusal(url).empty()) {
      refused.push_back(url);
      return false;
    }
    opened.push_back(url);
    return true;
  }
  std::vector<std::string> opened;
  std::vector<std::string> refused;
};

}  // namespace platform
