/*
 * Turns text into time-stamped lines and passes each to the registered sinks in the order they
 * were added. Both severities meet in one private write, which escapes and cuts the text before a
 * sink sees it, so sinks and captures hold the cleaned form. A capture is itself a sink for as
 * long as it lives, so the log must outlive it.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <utility>

namespace platform {

void Log::info(std::string text) { write(LogLevel::Info, std::move(text)); }
void Log::error(std::string text) { write(LogLevel::Error, std::move(text)); }

int Log::addSink(Sink sink) {
  // Ids only grow, so this holds for the first sink ever added, not for one added after all were
  // removed.
  if (nextId_ == 1)
    for (const auto& line : std::exchange(early_, {})) sink(line);
  sinks_.emplace_back(nextId_, std::move(sink));
  return nextId_++;
}

void Log::removeSink(int id) {
  // While a line goes out the sink may be the one running: it is only blanked, and dropped after.
  for (auto& entry : sinks_)
    if (entry.first == id) entry.first = 0;
  // 0 can mark a blanked entry because ids start at 1.
  if (writing_ == 0) std::erase_if(sinks_, [](const auto& entry) { return entry.first == 0; });
}

void Log::write(LogLevel level, std::string text) {
  LogLine line{level, printable(text, kMaxLineBytes), clock_ ? clock_() : 0.0};
  const bool noSinkYet = nextId_ == 1;
  if (noSinkYet && early_.size() < kMaxEarlyLines) early_.push_back(line);
  // No copy of the sinks, so that a short line costs no allocation here; those added meanwhile
  // hear from the next line on.
  ++writing_;
  // The indexes stay valid through nested calls because entries are erased only once the outermost
  // write has finished.
  for (size_t i = 0, n = sinks_.size(); i < n; ++i)
    if (sinks_[i].first != 0) sinks_[i].second(line);
  if (--writing_ == 0) std::erase_if(sinks_, [](const auto& entry) { return entry.first == 0; });
}

LogCapture::LogCapture(Log& log) : log_(log) {
  lines_.reserve(kReservedLines);
  id_ = log_.addSink([this](const LogLine& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() { log_.removeSink(id_); }

bool LogCapture::contains(const std::string& text) const { return count(text) > 0; }

int LogCapture::count(const std::string& text) const {
  // Matches the whole cleaned text, not a part of it.
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                        [&](const LogLine& l) { return l.text == text; }));
}

std::vector<std::string> LogCapture::texts() const {
  std::vector<std::string> out;
  for (const auto& l : lines_) out.push_back(l.text);
  return out;
}

namespace {

/// The length of the UTF-8 sequence at the start of `s`, or 0 when it is none or a C1 control.
size_t printableSequence(std::string_view s) {
  // Reads s[0] unchecked, so `s` must not be empty.
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char c = byte(0);
  if (c >= 0x20 && c < 0x7f) return 1;
  size_t n = 0;
  uint32_t cp = 0;
  if ((c & 0xe0) == 0xc0) n = 2, cp = c & 0x1f;
  else if ((c & 0xf0) == 0xe0) n = 3, cp = c & 0x0f;
  else if ((c & 0xf8) == 0xf0) n = 4, cp = c & 0x07;
  else return 0;
  if (s.size() < n) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((byte(k) & 0xc0) != 0x80) return 0;
    cp = (cp << 6) | (byte(k) & 0x3f);
  }
  // Smallest code point allowed per length, indexed by n: bytes c0 80 decode to 0, below 0x80, and
  // are refused as overlong.
  static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[n] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff) || (cp >= 0x80 && cp <= 0x9f)) return 0;
  return n;
}

}  // namespace

std::string printable(std::string_view text, size_t maxBytes) {
  std::string out;
  out.reserve(std::min(text.size(), maxBytes));
  size_t i = 0;
  while (i < text.size()) {
    const size_t n = printableSequence(text.substr(i));
    char escaped[5];
    if (n == 0) std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(text[i]));
    const std::string_view piece = n > 0 ? text.substr(i, n) : std::string_view(escaped, 4);
    // The limit counts escaped bytes and never splits a piece: "ab\x1b" with maxBytes 4 stops at
    // "ab", as the escape needs four more. The note added below comes on top of the limit.
    if (out.size() + piece.size() > maxBytes) break;
    out += piece;
    i += n > 0 ? n : 1;
  }
  if (i < text.size()) out += "... (" + std::to_string(text.size()) + " bytes in all)";
  return out;
}

std::string formatLogLine(const LogLine& line) {
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "[%8.3f] ", line.time);
  return stamp + std::string(line.level == LogLevel::Error ? "ERROR: " : "") + line.text;
}

}  // namespace platform
