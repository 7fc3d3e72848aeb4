#pragma once
#include <string>

#include "platform/storage/PreferencesBackend.h"

namespace platform {

/// The saved preferences in the browser's local storage, as one JSON object under one key.
/// A save is in local storage when it returns true (the browser writes it synchronously); a
/// full or blocked storage returns false and the previous save stays. Web build only.
class BrowserPreferencesBackend : public PreferencesBackend {
 public:
  explicit BrowserPreferencesBackend(std::string storageKey = "motorcade.preferences")
      : storageKey_(std::move(storageKey)) {}

  PrefMap load(Log& log) override;
  bool save(const PrefMap& values, Log& log) override;

  /// The JSON text of a map, and back; a text that is not whole gives an empty map.
  static std::string encode(const PrefMap& values);
  static bool decode(const std::string& text, PrefMap& out);

 private:
  std::string storageKey_;
};

}  // namespace platform
