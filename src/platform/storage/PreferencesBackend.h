#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace platform {

class Log;

using PrefValue = std::variant<int32_t, std::string>;
using PrefMap = std::map<std::string, PrefValue>;

/// Where the saved preferences live. A backend reports its own failures to the log.
class PreferencesBackend {
 public:
  virtual ~PreferencesBackend() = default;
  /// What was saved last; empty on a first run or when nothing whole could be read.
  virtual PrefMap load(Log& log) = 0;
  /// True only once the values are durable; on false the previous save is still whole.
  virtual bool save(const PrefMap& values, Log& log) = 0;
};

/// Keeps the values in memory: for tests, and as what a save into it "reaches".
class MemoryPreferencesBackend : public PreferencesBackend {
 public:
  PrefMap load(Log&) override { return stored_; }
  bool save(const PrefMap& values, Log&) override {
    ++saves_;
    if (failSaves_) return false;
    stored_ = values;
    return true;
  }

  const PrefMap& stored() const { return stored_; }
  int saves() const { return saves_; }
  void setFailSaves(bool fail) { failSaves_ = fail; }

 private:
  PrefMap stored_;
  int saves_ = 0;
  bool failSaves_ = false;
};

}  // namespace platform
