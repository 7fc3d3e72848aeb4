#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/storage/PreferencesBackend.h"

namespace platform {

class Log;

/// The saved preferences: integers and strings under printable-ASCII keys.
/// A write is in the store at once; the engine saves it at the end of the frame, and flush()
/// saves at once. A save that fails is never counted as done: it is tried again at the next
/// flush, at the end of a frame with a new write, and by itself after a wait that doubles from
/// kFirstRetryFrames to kMaxRetryFrames frames while the failures go on.
class Preferences {
 public:
  static constexpr size_t kMaxKeyLength = 128;
  static constexpr size_t kMaxStringLength = 4096;
  static constexpr int kFirstRetryFrames = 60;
  static constexpr int kMaxRetryFrames = 1920;

  Preferences(std::unique_ptr<PreferencesBackend> backend, Log& log);

  bool hasKey(std::string_view key) const;
  int32_t getInt(std::string_view key, int32_t defaultValue = 0) const;
  std::string getString(std::string_view key, std::string defaultValue = "") const;

  /// Refuses (with a log line, storing nothing) a key or value that the store cannot hold safely.
  bool setInt(std::string_view key, int32_t value);
  bool setString(std::string_view key, std::string_view value);
  bool deleteKey(std::string_view key);

  /// Saves now; true when every write so far is durable.
  bool flush();
  /// The engine's end-of-frame save, only when something changed.
  void flushIfDirty();
  bool dirty() const { return dirty_; }

  static bool validKey(std::string_view key);
  static bool validString(std::string_view value);

  PreferencesBackend& backend() { return *backend_; }

  /// Called with the key of every write the store takes (set or delete), in order; for tests.
  using WriteObserver = std::function<void(std::string_view key)>;
  void setWriteObserver(WriteObserver observer) { writeObserver_ = std::move(observer); }

 private:
  bool accept(std::string_view key, const char* what);
  void markWritten(std::string_view key);

  std::unique_ptr<PreferencesBackend> backend_;
  Log& log_;
  PrefMap values_;
  WriteObserver writeObserver_;
  bool dirty_ = false;
  int retryDelay_ = 0;       ///< frames between the last two attempts; 0 after a success
  int framesUntilRetry_ = 0;  ///< end-of-frame flushes left before a failed save is tried again
};

}  // namespace platform
