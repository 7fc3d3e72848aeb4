#pragma once
#include <string>

#include "platform/storage/PreferencesBackend.h"

namespace platform {

/// The saved preferences in the browser's local storage: the text of a preferences file (header
/// with version, length and checksum, then the values) under one key.
/// A save is in local storage when it returns true (the browser writes it synchronously); a
/// full or blocked storage returns false and the previous save stays. Web build only.
class BrowserPreferencesBackend : public PreferencesBackend {
 public:
  explicit BrowserPreferencesBackend(std::string storageKey = "motorcade.preferences")
      : storageKey_(std::move(storageKey)) {}

  PrefMap load(Log& log) override;
  bool save(const PrefMap& values, Log& log) override;

  /// The stored text of a map (false, with a log line, for values the format cannot hold), and
  /// back; a text that is not whole gives an empty map.
  static bool encode(const PrefMap& values, std::string& out, Log& log);
  static bool decode(const std::string& text, PrefMap& out);

 private:
  std::string storageKey_;
};

}  // namespace platform
