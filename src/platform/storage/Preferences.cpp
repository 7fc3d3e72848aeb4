/*
 * Holds the preferences in memory and decides when they go to the backend. The constructor loads
 * the map once, and reads are then answered from values_ alone. Accepted writes change values_ and
 * pass through markWritten(), which marks the store dirty and ends any wait. flushIfDirty(), meant
 * to run once per frame, then saves the whole map through flush() or counts down the wait left by
 * a failed save.
 */
#include "platform/storage/Preferences.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace platform {

Preferences::Preferences(std::unique_ptr<PreferencesBackend> backend, Log& log)
    : backend_(std::move(backend)), log_(log) {
  values_ = backend_->load(log_);
}

bool Preferences::validKey(std::string_view key) {
  if (key.empty() || key.size() > kMaxKeyLength) return false;
  for (unsigned char c : key)
    if (c < 0x20 || c > 0x7e) return false;
  return true;
}

bool Preferences::validString(std::string_view value) {
  if (value.size() > kMaxStringLength) return false;
  // UTF-8 without control characters (tab allowed); anything else could not be read back whole.
  size_t i = 0;
  while (i < value.size()) {
    const unsigned char c = value[i];
    int extra = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
      if ((c < 0x20 && c != '\t') || c == 0x7f) return false;
      ++i;
      continue;
    } else if ((c & 0xe0) == 0xc0) {
      extra = 1;
      cp = c & 0x1f;
    } else if ((c & 0xf0) == 0xe0) {
      extra = 2;
      cp = c & 0x0f;
    } else if ((c & 0xf8) == 0xf0) {
      extra = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    // The whole sequence must fit: a lone c3 byte at the end gives 0 + 1 >= 1 and is refused,
    // while c3 a9 passes and decodes to 0xe9.
    if (i + extra >= value.size()) return false;
    for (int k = 1; k <= extra; ++k) {
      const unsigned char cc = value[i + k];
      if ((cc & 0xc0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3f);
    }
    static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    // Refuses overlong forms, such as c0 af for 0x2f, which is below the two-byte minimum 0x80, as
    // well as surrogates and values past the Unicode range.
    if (cp < kMin[extra] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
    i += extra + 1;
  }
  return true;
}

bool Preferences::hasKey(std::string_view key) const { return values_.count(std::string(key)) > 0; }

int32_t Preferences::getInt(std::string_view key, int32_t defaultValue) const {
  auto it = values_.find(std::string(key));
  if (it == values_.end()) return defaultValue;
  // A string stored under the key is not converted; the caller gets the default.
  if (auto* v = std::get_if<int32_t>(&it->second)) return *v;
  return defaultValue;
}

std::string Preferences::getString(std::string_view key, std::string defaultValue) const {
  auto it = values_.find(std::string(key));
  if (it == values_.end()) return defaultValue;
  if (auto* v = std::get_if<std::string>(&it->second)) return *v;
  return defaultValue;
}

bool Preferences::accept(std::string_view key, const char* what) {
  if (validKey(key)) return true;
  log_.error(std::string("preferences: refused ") + what + ": the key is not 1 to 128 printable ASCII characters");
  return false;
}

bool Preferences::setInt(std::string_view key, int32_t value) {
  if (!accept(key, "an integer")) return false;
  values_[std::string(key)] = value;
  markWritten(key);
  return true;
}

bool Preferences::setString(std::string_view key, std::string_view value) {
  if (!accept(key, "a string")) return false;
  if (!validString(value)) {
    log_.error("preferences: refused the string for \"" + std::string(key) +
               "\": not valid UTF-8 text of at most 4096 bytes without control characters");
    return false;
  }
  values_[std::string(key)] = std::string(value);
  markWritten(key);
  return true;
}

bool Preferences::deleteKey(std::string_view key) {
  // Deleting a missing key counts as no write: the observer is not called and no save is
  // triggered.
  if (values_.erase(std::string(key)) == 0) return false;
  markWritten(key);
  return true;
}

// retryDelay_ is left alone, so if the save this write brings on fails too, the wait still
// doubles.
void Preferences::markWritten(std::string_view key) {
  if (writeObserver_) writeObserver_(key);
  dirty_ = true;
  framesUntilRetry_ = 0;  // a new write is saved at the end of this frame, failures or not
}

bool Preferences::flush() {
  if (!backend_->save(values_, log_)) {
    // A full disk costs one attempt and one log line per change or per wait, not one per frame.
    dirty_ = true;
    // Successive failures wait 60, 120, 240, 480, 960 and then 1920 frames, where the delay stays
    // until a save succeeds.
    retryDelay_ = retryDelay_ == 0 ? kFirstRetryFrames : std::min(retryDelay_ * 2, kMaxRetryFrames);
    framesUntilRetry_ = retryDelay_;
    return false;
  }
  dirty_ = false;
  retryDelay_ = 0;
  framesUntilRetry_ = 0;
  return true;
}

void Preferences::flushIfDirty() {
  if (!dirty_) return;
  // After a first failure the next 60 calls only count down, and the 61st saves.
  if (framesUntilRetry_ > 0) {
    --framesUntilRetry_;
    return;
  }
  flush();
}

}  // namespace platform
