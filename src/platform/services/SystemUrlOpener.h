#pragma once
#include <string>
#include <vector>

#include "platform/services/UrlOpener.h"

namespace platform {

class Log;

/// Hands a checked address to the system's browser opener (xdg-open) as its one argument,
/// started directly, never through a shell; in the browser build it opens a new tab instead
/// (false only when the browser raises an error).
/// A refused address is logged with the reason, never with the address itself.
class SystemUrlOpener : public UrlOpener {
 public:
  explicit SystemUrlOpener(Log& log, std::string program = "xdg-open");
  ~SystemUrlOpener() override;

  bool open(const std::string& url) override;
  /// Waits for the openers started so far; tests use it, the game never waits.
  void waitForChildren();

 private:
  void reapFinished();

  Log& log_;
  std::string program_;
  std::vector<int> children_;
};

}  // namespace platform
