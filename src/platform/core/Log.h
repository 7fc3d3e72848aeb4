#pragma once
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info, Error };

struct LogLine {
  LogLevel level = LogLevel::Info;
  std::string text;
  double time = 0.0;  ///< unscaled seconds since the engine started
};

/// The engine's log: plain lines and error lines, handed to every sink in order. Lines written
/// before the first sink is added (while the engine starts) are kept and handed to that sink.
class Log {
 public:
  static constexpr size_t kMaxEarlyLines = 256;
  /// Longer lines are cut; every line is made printable (see printable()), since file contents
  /// and arguments reach it.
  static constexpr size_t kMaxLineBytes = 4096;

  using Sink = std::function<void(const LogLine&)>;

  void info(std::string text);
  void error(std::string text);

  /// Returns an id for removeSink. Sinks are called on the thread that logs.
  int addSink(Sink sink);
  void removeSink(int id);

  /// The clock stamped on each line; set by the engine.
  void setClock(std::function<double()> clock) { clock_ = std::move(clock); }

 private:
  void write(LogLevel level, std::string text);

  // A deque: a sink added while a line goes out leaves the running one where it is.
  std::deque<std::pair<int, Sink>> sinks_;
  int writing_ = 0;  // lines going out now (a sink may log)
  std::function<double()> clock_;
  std::vector<LogLine> early_;
  int nextId_ = 1;
};

/// Keeps every line written while it lives; for tests.
class LogCapture {
 public:
  /// Lines it has room for from the start, so that a test counting a frame's allocations does
  /// not count the capture's own.
  static constexpr size_t kReservedLines = 4096;
  explicit LogCapture(Log& log);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& lines() const { return lines_; }
  bool contains(const std::string& text) const;
  int count(const std::string& text) const;
  std::vector<std::string> texts() const;
  void clear() { lines_.clear(); }

 private:
  Log& log_;
  int id_;
  std::vector<LogLine> lines_;
};

/// `text` made safe for a terminal: control bytes, C1 controls and bytes that are not UTF-8 become
/// "\x1b" and the like, and text longer than maxBytes is cut, saying how long it was.
std::string printable(std::string_view text, size_t maxBytes);

/// Formats a line the way the runners print it: "[   2.517] text".
std::string formatLogLine(const LogLine& line);

}  // namespace platform
