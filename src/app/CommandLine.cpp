/*
 * Turns a list of arguments, or the query of a web address, into one ParseResult: the options read
 * so far and the first error met. Both entry points cut their input into names and optional values
 * and hand them to apply, which checks the text with the small parsers and writes the options.
 * Those parsers only return false on bad text; the wording of the message is left to apply.
 * Reading ends at the first error, so the options beside an error may be half filled in and the
 * caller has to look at the error first.
 */
#include "app/CommandLine.h"

#include <cctype>
#include <cstdlib>

#include "platform/input/KeyNames.h"
#include "platform/services/AdNetworkSettings.h"

namespace app {

namespace {

// Takes the whole text as a number or refuses it: "1.5" passes, while "1.5s" fails because strtod
// stops at the s. `out` is written only on success.
bool parseSeconds(const std::string& text, double& out) {
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // The test is !(v >= 0.0) and not v < 0.0 so that NaN, which strtod can return, fails too;
  // infinity falls to the upper bound.
  if (text.empty() || end == text.c_str() || *end != '\0' || !(v >= 0.0) || v > 1e7) return false;
  out = v;
  return true;
}

// Accepts a decimal whole number from lo to hi, both included, and leaves `out` alone otherwise. A
// number too large for long comes back from strtol as the largest long, which is above the limits
// used here, so it is refused as well.
bool parseInt(const std::string& text, int lo, int hi, int& out) {
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || v < lo || v > hi) return false;
  out = int(v);
  return true;
}

// "OkObjectiveButton@1.5": a button name and the seconds at which it is pressed.
bool parsePress(const std::string& text, ScriptedPress& out) {
  // The last @ divides the text, so a name may hold one itself: "A@B@2" gives the button "A@B" at
  // 2 seconds. A text that starts with its only @ has no name and is refused.
  const size_t at = text.rfind('@');
  if (at == 0 || at == std::string::npos) return false;
  out.button = text.substr(0, at);
  return parseSeconds(text.substr(at + 1), out.seconds);
}

// "S+D": from S seconds for D seconds. A page address turns an unescaped '+' into a space,
// so a space serves too.
bool parseSpan(const std::string& text, double& from, double& duration) {
  // "1.5+2" is cut at index 3 into "1.5" and "2". The duration is not optional: a text without a
  // divider is refused.
  const size_t plus = text.find_first_of("+ ");
  if (plus == std::string::npos) return false;
  return parseSeconds(text.substr(0, plus), from) && parseSeconds(text.substr(plus + 1), duration);
}

// "W@1.5+2": a key name, then when and how long it is held.
bool parseHold(const std::string& text, ScriptedHold& out) {
  const size_t at = text.rfind('@');
  if (at == 0 || at == std::string::npos) return false;
  const auto key = platform::keyFromName(text.substr(0, at));
  if (!key) return false;
  out.key = *key;
  return parseSpan(text.substr(at + 1), out.seconds, out.duration);
}

// "Vertical=1@1.5+2": an axis, its value from -1 to 1, then when and how long.
bool parseAxis(const std::string& text, ScriptedAxis& out) {
  const size_t eq = text.find('='), at = text.rfind('@');
  if (eq == 0 || eq == std::string::npos || at == std::string::npos || at < eq) return false;
  out.axis = text.substr(0, eq);
  // The names are compared exactly, so "vertical" is refused.
  if (out.axis != "Horizontal" && out.axis != "Vertical" && out.axis != "Mouse X") return false;
  const std::string value = text.substr(eq + 1, at - eq - 1);
  char* end = nullptr;
  const double v = std::strtod(value.c_str(), &end);
  // Like the test in parseSeconds, the range is worded so that NaN fails it.
  if (value.empty() || *end != '\0' || !(v >= -1.0 && v <= 1.0)) return false;
  out.value = float(v);
  return parseSpan(text.substr(at + 1), out.seconds, out.duration);
}

// Applies one option with its value (empty for a flag); returns false when it needs a value it lacks.
void apply(const std::string& name, const std::optional<std::string>& value, ParseResult& r) {
  Options& o = r.options;
  // Sets the error for a missing or empty value and tells whether the value can be used. It has to
  // run before *value is read.
  auto need = [&]() -> bool {
    if (!value) r.error = name + " needs a value";
    // An empty value would quietly mean the default (the real data folder, the splash).
    else if (value->empty()) r.error = name + " needs a value, not an empty one";
    return r.error.empty();
  };
  if (name == "--headless") {
    o.headless = true;
  } else if (name == "--help" || name == "-h") {
    o.help = true;
  } else if (name == "--seconds") {
    // need() stands first so that && stops before *value is read when there is none; the parser's
    // own message is set only when a value was given.
    if (need() && !parseSeconds(*value, o.seconds))
      r.error = "--seconds takes a number of seconds from 0 to 10000000, not \"" + *value + "\"";
  } else if (name == "--data-dir") {
    // Given twice, an option of this kind keeps the later value, while --press, --hold, --axis and
    // --ads add to what is already there.
    if (need()) o.dataDir = *value;
  } else if (name == "--scene") {
    if (need()) o.scene = *value;
  } else if (name == "--level") {
    if (need() && !parseInt(*value, 1, 10, o.level)) r.error = "--level takes a level from 1 to 10, not \"" + *value + "\"";
  } else if (name == "--press") {
    ScriptedPress p;
    if (need() && !parsePress(*value, p))
      r.error = "--press takes ButtonName@seconds, not \"" + *value + "\"";
    else if (r.error.empty())
      o.presses.push_back(p);
  } else if (name == "--hold") {
    ScriptedHold h;
    if (need() && !parseHold(*value, h))
      r.error = "--hold takes KEY@SECONDS+DURATION (a key such as W, Up, F or Space), not \"" + *value + "\"";
    else if (value)
      o.holds.push_back(h);
  } else if (name == "--axis") {
    ScriptedAxis a;
    if (need() && !parseAxis(*value, a))
      r.error = "--axis takes NAME=VALUE@SECONDS+DURATION (Horizontal, Vertical or Mouse X; -1 to 1), not \"" + *value + "\"";
    else if (value)
      o.axes.push_back(a);
  } else if (name == "--summary") {
    o.summary = true;
  } else if (name == "--screenshot") {
    if (need()) o.screenshot = *value;
  } else if (name == "--ads") {
    if (need()) {
      // A scratch copy that takes the settings only to have them checked; what is kept is the
      // text. Two options, a=1 and then b=2, would be kept as "a=1,b=2".
      platform::AdNetworkSettings check;
      // The values are joined with commas for later; a line break would turn them into lines.
      if (value->find('\n') != std::string::npos)
        r.error = "--ads takes key=value,... on one line";
      else if (std::string e = platform::applyAdNetworkSettings(*value, check); !e.empty())
        r.error = "--ads: " + e;
      else
        o.ads += (o.ads.empty() ? "" : ",") + *value;
    }
  } else if (name == "--ads-report") {
    o.adsReport = true;
  } else if (name == "--record") {
    if (need()) o.record = *value;
  } else if (name == "--replay") {
    if (need()) o.replay = *value;
  } else if (name == "--level-file") {
    if (need()) o.levelFile = *value;
  } else if (name == "--hash") {
    o.hash = true;
  } else if (name == "--autoplay") {
    // need() is not asked, since the value is optional here. The command line passes on nothing
    // but "all", so "1" can only come from a query, where autoplay=1 is a natural way to write it.
    if (!value || *value == "1")
      o.autoplay = Autoplay::OneLevel;
    else if (*value == "all")
      o.autoplay = Autoplay::AllLevels;
    else
      r.error = "--autoplay takes nothing, 1 or all, not \"" + *value + "\"";
  } else if (name == "--timings") {
    o.timings = true;
  } else if (name == "--size") {
    // Looked up before need() is asked, so a missing value is covered here by npos. "1280x720"
    // gives 4, which leaves "1280" and "720" for the two sides, each from 16 to 8192 pixels.
    const size_t x = value ? value->find('x') : std::string::npos;
    if (need() && (x == std::string::npos || !parseInt(value->substr(0, x), 16, 8192, o.width) ||
                   !parseInt(value->substr(x + 1), 16, 8192, o.height)))
      r.error = "--size takes WIDTHxHEIGHT in pixels, like 1280x720, not \"" + *value + "\"";
  } else {
    r.error = "unknown option \"" + name + "\"";
  }
}

// Names the options for which parseCommandLine takes the next argument as the value. It has to
// agree with the branches of apply that call need(): an option left out here would be told it
// lacks a value, and its value would be read as an option. --autoplay is not in it because its
// value is optional.
bool takesValue(const std::string& name) {
  return name == "--seconds" || name == "--data-dir" || name == "--scene" || name == "--level" ||
         name == "--press" || name == "--hold" || name == "--axis" || name == "--screenshot" || name == "--size" ||
         name == "--ads" || name == "--record" || name == "--replay" || name == "--level-file";
}

// Undoes the escaping of one name or value from a query. A plain + becomes a space and %2B becomes
// a real +, so "1.5+2" arrives as "1.5 2", which parseSpan also reads. A % without two hex digits
// after it is kept as it stands.
std::string decodeUrl(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '+') {
      out += ' ';
    } else if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
               std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
      // The two digits are read in base 16, so "41" gives 65, the letter A; the loop's own step
      // then passes the % and the line below the digits.
      out += char(std::strtol(s.substr(i + 1, 2).c_str(), nullptr, 16));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

}  // namespace

// Only returns the text. An option added to apply has to be described here by hand, and a changed
// limit, such as the levels 1 to 10, altered here too.
std::string usage() {
  return "usage: motorcade [--headless] [--seconds N] [--data-dir DIR] [--scene NAME] [--level N]\n"
         "                 [--press BUTTON@SECONDS]... [--hold KEY@S+D]... [--axis NAME=V@S+D]...\n"
         "                 [--summary] [--screenshot FILE.png [--size WxH]]\n"
         "                 [--ads off | --ads key=value,...] [--ads-report]\n"
         "                 [--record FILE | --replay FILE] [--hash] [--level-file FILE]\n"
         "                 [--autoplay [all]] [--timings]\n"
         "  --headless      run without a window, stepping 1/60 s frames as fast as it can\n"
         "  --seconds N     stop after N seconds of game time (with --screenshot: take it then)\n"
         "  --data-dir DIR  keep saved progress in DIR instead of the user's data folder\n"
         "  --scene NAME    start at scene NAME instead of the splash\n"
         "  --level N       play level N (1 to 10) in the GamePlay scene\n"
         "  --press B@S     press the button named B after S seconds; repeatable\n"
         "  --hold K@S+D    hold the key K (W, A, S, D, Up, Down, Left, Right, F, Space, ...) from S\n"
         "                  seconds for D seconds; repeatable\n"
         "  --axis N=V@S+D  hold the virtual axis N (Horizontal, Vertical, Mouse X) at V (-1 to 1)\n"
         "                  from S seconds for D seconds; repeatable\n"
         "  --summary       end with one line of JSON: scene, level, result, time left, cash,\n"
         "                  unlocklevel, where the hero is and whether on foot, in a car or on a bike\n"
         "  --screenshot F  render offscreen, with no window, and write the picture to F (PNG)\n"
         "  --size WxH      the screenshot's size in pixels, 1280x720 unless told\n"
         "  --ads SETTINGS  the simulated ad network's settings, e.g. fill_rate=0.5,seed=7; off: no ads\n"
         "  --ads-report    print ad impressions and revenue from the data folder's analytics\n"
         "  --record FILE   with --headless: write the run's input, frame by frame, to FILE\n"
         "  --replay FILE   with --headless: play the input recorded in FILE (its scene, level and\n"
         "                  ads too, unless given) for as many frames as it lasted\n"
         "  --hash          log a hash of the game's state every 60 frames\n"
         "  --level-file F  with --level N: play the level file F in place of level N's own\n"
         "  --autoplay      the bot plays the level (GamePlay, level 1 unless told) through the keys,\n"
         "                  axes and buttons, and a headless run ends when that level ends\n"
         "  --autoplay all  the bot plays on through each level end's Next button to the last level\n"
         "  --timings       in a window: log how long each step of the start took, once the first\n"
         "                  frame is shown\n";
}

// Expects the arguments without the program's own name, which would be refused as an unknown
// option. The rules between options are checked after the loop, so the order in which they are
// given does not matter.
ParseResult parseCommandLine(const std::vector<std::string>& args) {
  ParseResult r;
  for (size_t i = 0; i < args.size() && r.error.empty(); ++i) {
    const std::string& a = args[i];
    std::optional<std::string> value;
    // The next argument is taken whatever it looks like, so "--scene --headless" asks for a scene
    // called "--headless". At the end of the list there is none to take, and apply reports the
    // missing value.
    if (takesValue(a) && i + 1 < args.size()) value = args[++i];
    // "--autoplay all" plays on through the levels; a plain "--autoplay" the one it starts in.
    if (a == "--autoplay" && i + 1 < args.size() && args[i + 1] == "all") value = args[++i];
    apply(a, value, r);
  }
  // Input is kept per fixed frame, which only headless runs step.
  if (r.error.empty() && !r.options.headless && !(r.options.record.empty() && r.options.replay.empty()))
    r.error = "--record and --replay need --headless";
  else if (r.error.empty() && !r.options.record.empty() && !r.options.replay.empty())
    r.error = "--record and --replay do not go together";
  else if (r.error.empty() && !r.options.levelFile.empty() && r.options.level == 0)
    r.error = "--level-file needs --level N, the level it stands in for";
  else if (r.error.empty() && r.options.autoplay != Autoplay::Off && !r.options.replay.empty())
    r.error = "--autoplay and --replay do not go together";
  return r;
}

// Cuts the query at each & and then at the first =, and gives the names the two dashes apply
// expects: "level=3" becomes --level with "3". The closing checks of parseCommandLine are not made
// here, so a replay does not ask for --headless, which a page cannot give.
ParseResult parseQuery(const std::string& query) {
  ParseResult r;
  std::string q = query;
  if (!q.empty() && q[0] == '?') q.erase(0, 1);
  size_t start = 0;
  while (start < q.size() && r.error.empty()) {
    size_t amp = q.find('&', start);
    // The last pair has no & after it; taking the end of the text puts start past the end, which
    // stops the loop.
    if (amp == std::string::npos) amp = q.size();
    const std::string pair = q.substr(start, amp - start);
    start = amp + 1;
    // An empty pair, as in "a&&b" or after a closing &, is passed over and is no error.
    if (pair.empty()) continue;
    const size_t eq = pair.find('=');
    // Decoded only after the cutting, so an escaped & or = inside a value does not divide it.
    // Without an = the whole pair is the name.
    const std::string name = "--" + decodeUrl(pair.substr(0, eq));
    std::optional<std::string> value;
    if (eq != std::string::npos) value = decodeUrl(pair.substr(eq + 1));
    // No meaning in a page; a page's replay is the address of its file.
    if (name == "--screenshot" || name == "--data-dir" || name == "--headless" || name == "--ads-report" ||
        name == "--summary" || name == "--record")
      continue;
    // Handled before apply, which does not know this name and would refuse it, as it does on the
    // command line.
    if (name == "--stepped") {  // a page's own: its tests step the game
      if (value && *value != "1") r.error = "--stepped takes nothing or 1, not \"" + *value + "\"";
      r.options.stepped = true;
      continue;
    }
    apply(name, value, r);
  }
  return r;
}

}  // namespace app
