/*
 * Turns a recording into text and back. toText writes the header, the settings, the frame count
 * and then the events, and parse takes them in that same order only, one line at a time. Each
 * event line goes through words and parseEvent, while restOfLine recovers the values that may hold
 * spaces. The number helpers refuse a word unless the whole of it fits. The first fault ends the
 * parse with an empty recording and a message carrying the line number.
 */
#include "platform/input/InputRecording.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/input/KeyNames.h"

namespace platform {

namespace {

// Nine significant digits are enough for a float to come back from parseFloat with the same value;
// with fewer, a replayed axis or pointer could differ slightly from the recorded one.
std::string number(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", double(v));
  return buf;
}

// These words must stay the ones parseEvent accepts after "pointer".
const char* pointerKindName(PointerEvent::Kind kind) {
  switch (kind) {
    case PointerEvent::Kind::Down: return "down";
    case PointerEvent::Kind::Move: return "move";
    case PointerEvent::Kind::Up: return "up";
  }
  return "down";
}

// The whole word must be a finite number, so "0.5x", "nan" and an overflowing "1e99" fail and
// leave `out` as it was. Empty text needs its own test, because strtof then stops at once on the
// terminating zero, as it does after a good number.
bool parseFloat(const std::string& text, float& out) {
  char* end = nullptr;
  const float v = std::strtof(text.c_str(), &end);
  if (text.empty() || *end != '\0' || !std::isfinite(v)) return false;
  out = v;
  return true;
}

// Takes a whole decimal word between `lo` and `hi`, both included. On overflow strtoll returns the
// largest or smallest long long, which the range test turns down for the narrower bounds used
// here.
bool parseInt64(const std::string& text, int64_t lo, int64_t hi, int64_t& out) {
  char* end = nullptr;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || v < lo || v > hi) return false;
  out = v;
  return true;
}

// Split on the blanks of the C locale; the page's build carries no stream or locale code for it.
constexpr const char* kBlanks = " \t\n\v\f\r";

std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> out;
  for (size_t at = line.find_first_not_of(kBlanks); at != std::string::npos;) {
    // After the last word `end` is npos: substr then stops at the line's end, and the next search
    // from npos finds nothing, which ends the loop.
    const size_t end = line.find_first_of(kBlanks, at);
    out.push_back(line.substr(at, end - at));
    at = line.find_first_not_of(kBlanks, end);
  }
  return out;
}

/// The next line of `text` from `from` (without its newline), moving `from` past it; false at the
/// end. A last line needs no newline, and a newline at the very end starts no empty line.
bool nextLine(const std::string& text, size_t& from, std::string& line) {
  if (from >= text.size()) return false;
  size_t end = text.find('\n', from);
  if (end == std::string::npos) end = text.size();
  line.assign(text, from, end - from);
  from = end + 1;
  return true;
}

// The line from its word `n` on (words counted from 0), as written.
std::string restOfLine(const std::string& line, size_t n) {
  // Each round skips one word and the blanks after it. For "12 axis script 0.5 Mouse X" and n = 4
  // it stops at "Mouse X", with the blanks inside kept and those at the end cut. With too few
  // words `pos` becomes npos and the result is empty.
  size_t pos = line.find_first_not_of(" \t");
  for (size_t i = 0; i < n && pos != std::string::npos; ++i) {
    pos = line.find_first_of(" \t", pos);
    pos = line.find_first_not_of(" \t", pos);
  }
  if (pos == std::string::npos) return "";
  const size_t end = line.find_last_not_of(" \t");
  return line.substr(pos, end + 1 - pos);
}

// One event line's words after the frame number; returns what was wrong, or empty.
std::string parseEvent(const std::string& line, const std::vector<std::string>& w, InputEvent& e) {
  // The caller has already made sure that there are at least two words.
  const std::string& kind = w[1];
  if (kind == "down" || kind == "up") {
    const auto key = w.size() == 3 ? keyFromName(w[2]) : std::nullopt;
    if (!key) return "\"" + kind + "\" takes one key name";
    e.kind = kind == "down" ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
    e.key = *key;
  } else if (kind == "axis") {
    // The word count is tested first, so w[3] exists when it is read. Five is a minimum, since an
    // axis name with spaces makes more words.
    if (w.size() < 5 || !parseFloat(w[3], e.value) || std::fabs(e.value) > 1.0f)
      return "\"axis\" takes a source, a value from -1 to 1 and an axis";
    e.kind = InputEvent::Kind::Axis;
    e.source = w[2];
    e.axis = restOfLine(line, 4);
  } else if (kind == "pointer") {
    // The limit of 1000000 on the id lets the cast to int below lose nothing.
    int64_t id = 0;
    if (w.size() != 6 || (w[2] != "down" && w[2] != "move" && w[2] != "up") ||
        !parseInt64(w[3], 0, 1000000, id) || !parseFloat(w[4], e.pointer.position.x) ||
        !parseFloat(w[5], e.pointer.position.y))
      return "\"pointer\" takes down, move or up, an id and a position x y";
    e.kind = InputEvent::Kind::Pointer;
    e.pointer.kind = w[2] == "down" ? PointerEvent::Kind::Down
                     : w[2] == "move" ? PointerEvent::Kind::Move
                                      : PointerEvent::Kind::Up;
    e.pointer.id = int(id);
  } else if (kind == "press") {
    if (w.size() != 3) return "\"press\" takes one button name";
    e.kind = InputEvent::Kind::Press;
    e.button = w[2];
  } else {
    return "unknown event \"" + kind + "\" (down, up, axis, pointer or press)";
  }
  return "";
}

}  // namespace

// The first entry of that name wins. parse keeps repeated names as they come, and setSetting also
// changes the first one, so the two agree.
std::string InputRecording::setting(const std::string& name, const std::string& fallback) const {
  for (const auto& [k, v] : settings)
    if (k == name) return v;
  return fallback;
}

void InputRecording::setSetting(const std::string& name, const std::string& value) {
  for (auto& [k, v] : settings)
    if (k == name) {
      v = value;
      return;
    }
  settings.emplace_back(name, value);
}

std::string InputRecording::toText() const {
  std::string out = std::string(kMagic) + " " + std::to_string(kVersion) + "\n";
  for (const auto& [k, v] : settings) out += k + " " + v + "\n";
  out += "frames " + std::to_string(frames) + "\n";
  // Events go out in stored order without sorting; parse refuses them if their frames ever step
  // back.
  for (const InputEvent& e : events) {
    out += std::to_string(e.frame) + " ";
    switch (e.kind) {
      case InputEvent::Kind::KeyDown: out += "down " + keyName(e.key); break;
      case InputEvent::Kind::KeyUp: out += "up " + keyName(e.key); break;
      // The axis name comes last because it alone may hold spaces.
      case InputEvent::Kind::Axis: out += "axis " + e.source + " " + number(e.value) + " " + e.axis; break;
      case InputEvent::Kind::Pointer:
        out += std::string("pointer ") + pointerKindName(e.pointer.kind) + " " + std::to_string(e.pointer.id) + " " +
               number(e.pointer.position.x) + " " + number(e.pointer.position.y);
        break;
      case InputEvent::Kind::Press: out += "press " + e.button; break;
    }
    out += "\n";
  }
  return out;
}

InputRecording InputRecording::parse(const std::string& text, std::string& error) {
  InputRecording r;
  error.clear();
  size_t from = 0;
  std::string line;
  int lineNo = 0;
  bool sawFrames = false;
  // Drops all that was read so far, so a caller never gets half a recording.
  auto fail = [&](const std::string& what) {
    error = "line " + std::to_string(lineNo) + ": " + what;
    return InputRecording{};
  };
  while (nextLine(text, from, line)) {
    ++lineNo;
    // Files with CRLF line ends leave a '\r' here. words would skip it, but restOfLine cuts only
    // spaces and tabs and would keep it in a setting's value or an axis name.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::vector<std::string> w = words(line);
    // The header has to be the very first line; even a blank line before it fails, though blank
    // lines further down are skipped.
    if (lineNo == 1) {
      int64_t version = 0;
      if (w.size() != 2 || w[0] != kMagic || !parseInt64(w[1], 0, 1000000, version))
        return fail(std::string("expected \"") + kMagic + " " + std::to_string(kVersion) + "\"");
      if (version != kVersion)
        return fail("version " + w[1] + " is not one this game reads (" + std::to_string(kVersion) + ")");
      continue;
    }
    if (w.empty()) continue;
    // The first character decides: a digit starts an event, anything else a setting or "frames".
    // The cast is needed because isdigit is undefined for negative char values.
    if (!std::isdigit(static_cast<unsigned char>(w[0][0]))) {
      // This also catches a second "frames" line, so the count cannot change once events are
      // checked against it.
      if (sawFrames) return fail("settings come before \"frames\"");
      if (w[0] == "frames") {
        if (w.size() != 2 || !parseInt64(w[1], 0, int64_t(1) << 40, r.frames))
          return fail("\"frames\" takes a count of frames");
        sawFrames = true;
      } else {
        r.settings.emplace_back(w[0], restOfLine(line, 1));
      }
      continue;
    }
    if (!sawFrames) return fail("\"frames\" must come before the events");
    InputEvent e;
    // With "frames 1800" the last valid frame is 1799; with "frames 0" the range is empty and no
    // event is accepted.
    if (w.size() < 2 || !parseInt64(w[0], 0, r.frames - 1, e.frame))
      return fail("an event starts with a frame from 0 to " + std::to_string(r.frames - 1));
    // Equal frames are fine. InputReplay walks the events once and stops at the first later frame,
    // so an event out of order would be played late.
    if (!r.events.empty() && e.frame < r.events.back().frame) return fail("events go in frame order");
    if (std::string what = parseEvent(line, w, e); !what.empty()) return fail(what);
    r.events.push_back(std::move(e));
  }
  if (lineNo == 0) return fail(std::string("empty; expected \"") + kMagic + " " + std::to_string(kVersion) + "\"");
  if (!sawFrames) return fail("no \"frames\" line");
  return r;
}

}  // namespace platform
