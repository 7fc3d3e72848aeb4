/*
 * Turns a level's JSON text into a LevelData checked against the city, gathering mistakes instead
 * of stopping at the first. loadLevel takes the text from LevelFileOverride or the embedded files,
 * parses it and hands the document to readLevelDoc, which both parseLevel overloads reach as well.
 * There one Reader, holding the file name, the city and the error list, is passed through the read
 * functions, and each writes what it accepts into its part of the level. Some checks lean on
 * fields read before them, so the order of those calls matters. A load that is not ok() returns a
 * default LevelData beside its errors.
 */
#include "content/LevelData.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <optional>
#include <string_view>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "content/City.h"
#include "content/LevelFiles.h"
#include "content/StreetRoute.h"
#include "state/LevelConstants.h"

namespace content {

// 0 means no override: levelFileText refuses to match it, so asking for level 0 never picks up the
// empty strings below.
int LevelFileOverride::level = 0;
std::string LevelFileOverride::file;
std::string LevelFileOverride::text;

// Setting level back to 0 is what ends the override; from then on levelFileText looks in the
// embedded files again. Views it returned into `text` before this call must no longer be used.
void LevelFileOverride::clear() {
  level = 0;
  file.clear();
  text.clear();
}

namespace {

using nlohmann::json;

/// Where in the city a point may lie.
enum class Ground { Map, Street, StreetOrSidewalk };

// %g keeps six significant digits and drops trailing zeros, so 3.0f reads "3" and 0.05f reads
// "0.05" in the messages.
std::string number(float v) {
  char s[32];
  std::snprintf(s, sizeof s, "%g", double(v));
  return s;
}

/// Metres either side of the line from a landmark's kerb to its door that count as its way in.
constexpr float kLandmarkWayHalfWidth = 3.0f;

/// On the way from a landmark's kerb to its door: the forecourt, the drive, the steps.
bool onLandmarkWay(const CityLayout& city, glm::vec3 p) {
  // Ground positions are vec2 here, with the city's z held in y; the point's height plays no part.
  const glm::vec2 q{p.x, p.z};
  for (const Landmark& l : city.landmarks) {
    const glm::vec2 d = l.door - l.frontage;
    // t is how far along the way the nearest point lies, 0 at the kerb and 1 at the door. With the
    // kerb at (0, 0) and the door at (0, 10), the point (2, 5) gives 50 / 100 = 0.5 and lies 2 m
    // off the line, so it counts. The floor of 1e-6 avoids dividing by zero when door and kerb
    // coincide.
    const float t = std::clamp(glm::dot(q - l.frontage, d) / std::max(glm::dot(d, d), 1e-6f), 0.0f, 1.0f);
    // Since t is clamped, the way has rounded ends: with the same kerb and door, (2, 12) is
    // measured from the door itself, 2.83 m, and still counts.
    if (glm::length(q - (l.frontage + d * t)) <= kLandmarkWayHalfWidth) return true;
  }
  return false;
}

// Built up in steps: gcc 12's optimiser takes "(" + number() for an overlapping copy (-Wrestrict).
std::string coordinates(std::initializer_list<float> values) {
  std::string s = "(";
  for (float v : values) {
    // The opening bracket alone has size 1, so a longer string means that a number has been
    // written and a separator is due.
    if (s.size() > 1) s += ", ";
    s += number(v);
  }
  s += ")";
  return s;
}

// Shows a ground position as "(x, z)"; the z is the vec2's y.
std::string at(glm::vec2 p) { return coordinates({p.x, p.y}); }

// range(-360, 360, "degrees") gives "a number of degrees from -360 to 360".
std::string range(float lo, float hi, const char* unit) {
  return std::string("a number of ") + unit + " from " + number(lo) + " to " + number(hi);
}

// Reads fields of one file, noting each mistake against its JSON pointer.
class Reader {
 public:
  // The city and the error list are held by reference and must outlive the Reader; the file name
  // is copied. readLevelDoc passes the errors of the very LevelLoad it returns, so each fail()
  // lands in the result at once.
  Reader(const std::string& file, const CityLayout& city, std::vector<LevelError>& errors)
      : file_(file), city_(city), errors_(errors) {}

  // Notes a mistake and lets the caller carry on, so one pass can report several. `field` is the
  // JSON pointer, `expected` says what should have stood there.
  void fail(const std::string& field, const std::string& expected) { errors_.push_back({file_, field, expected}); }
  // Callers take this count before a group of reads and compare it afterwards to learn whether
  // anything in the group failed.
  size_t errorCount() const { return errors_.size(); }
  const CityLayout& city() const { return city_; }

  // Returns null when the field is absent, which is noted as a mistake if it is required; optional
  // fields therefore pass an empty `expected`. A field that is present but JSON null comes back as
  // a non-null pointer and is left to the caller's type check. The pointer leads into `parent` and
  // lives as long as that does.
  const json* field(const json& parent, const std::string& path, const char* name, bool required,
                    const std::string& expected) {
    auto it = parent.find(name);
    if (it == parent.end()) {
      if (required) fail(path + "/" + name, "a field: " + expected);
      return nullptr;
    }
    return &*it;
  }

  // An object with only the fields `known`; false (noted) when it is no object.
  bool object(const json& v, const std::string& path, const char* expected, std::initializer_list<const char*> known) {
    if (!v.is_object()) {
      fail(path, expected);
      return false;
    }
    // An unknown key is noted but does not make the result false, so the known fields are still
    // read and their mistakes show up in the same pass.
    for (auto it = v.begin(); it != v.end(); ++it) {
      const std::string& key = it.key();
      if (std::none_of(known.begin(), known.end(), [&key](const char* k) { return key == k; })) {
        std::string names;
        size_t i = 0;
        for (const char* k : known) {
          // Joins the known names as a sentence would: cars, bikes, pedestrians and seed become
          // "cars, bikes, pedestrians or seed".
          names += i == 0 ? "" : i + 1 == known.size() ? " or " : ", ";
          names += k;
          ++i;
        }
        fail(path + "/" + key, "no such field: " + names);
      }
    }
    return true;
  }

  // Leaves `out` alone when the field is absent or wrong, so the value the caller put there
  // beforehand serves as the default. decimal and boolean work the same way.
  void integer(const json& parent, const std::string& path, const char* name, int lo, int hi, int& out) {
    const json* v = field(parent, path, name, false, "");
    if (!v) return;
    const std::string where = path + "/" + name;
    const std::string expected = "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
    // The type is checked before get, because get throws when the JSON value is of another type,
    // such as a string. A number written as 3.0 is a float to the parser and is refused.
    if (!v->is_number_integer()) return fail(where, expected);
    const int64_t n = v->get<int64_t>();
    // Compared as 64 bits before narrowing, or a number such as 4294967297 would wrap to 1 and
    // pass.
    if (n < lo || n > hi) return fail(where, expected);
    out = int(n);
  }

  void decimal(const json& parent, const std::string& path, const char* name, float lo, float hi, const char* unit,
               float& out) {
    const json* v = field(parent, path, name, false, "");
    if (!v) return;
    // The range is tested on the double, before narrowing to float, so a value just past a limit
    // cannot be rounded onto it and slip through.
    if (!v->is_number() || !std::isfinite(v->get<double>()) || v->get<double>() < lo || v->get<double>() > hi)
      return fail(path + "/" + name, range(lo, hi, unit));
    out = v->get<float>();
  }

  void boolean(const json& parent, const std::string& path, const char* name, bool& out) {
    const json* v = field(parent, path, name, false, "");
    if (!v) return;
    if (!v->is_boolean()) return fail(path + "/" + name, "true or false");
    out = v->get<bool>();
  }

  // A point [x, y, z] inside the map and on the ground it must lie on.
  bool point(const json& v, const std::string& path, Ground ground, glm::vec3& out) {
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number()) {
      fail(path, "a point [x, y, z] of three numbers, metres");
      return false;
    }
    const glm::vec3 p{v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    // Finiteness is tested on the floats, since a number that fits a double may be too large for a
    // float. Height has to be finite but has no range. The 700 m in the message is plain text and
    // has to be kept in step with kMapExtent.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z) || std::fabs(p.x) > LevelLimits::kMapExtent ||
        std::fabs(p.z) > LevelLimits::kMapExtent) {
      fail(path, "a point inside the map, x and z within 700 m of the centre");
      return false;
    }
    const bool street = city_.onRoad(p);
    if (ground == Ground::Street && !street) {
      fail(path, "a point on a street, not inside a building or a block");
      return false;
    }
    // The landmarks' ways come last because they lie off both street and sidewalk; without them
    // nobody could be placed on a forecourt or at a landmark's door.
    if (ground == Ground::StreetOrSidewalk && !street && !city_.onSidewalk(p) && !onLandmarkWay(city_, p)) {
      fail(path, "a point on a street, a sidewalk or a landmark's way to its door, not inside a building or a block");
      return false;
    }
    out = p;
    return true;
  }

  // A list of at least two points, each on `ground`.
  void path(const json& v, const std::string& where, Ground ground, std::vector<glm::vec3>& out, size_t least = 2) {
    // `least` is 2 by default; the president's walk passes 1, as it starts from where he stands
    // and needs just one point to go to.
    if (!v.is_array() || v.size() < least || v.size() > LevelLimits::kMaxPathPoints) {
      return fail(where, "a path of " + std::to_string(least) + " to " + std::to_string(LevelLimits::kMaxPathPoints) +
                             " points [x, y, z]" + (v.is_array() ? ", got " + std::to_string(v.size()) : ""));
    }
    out.clear();
    for (size_t i = 0; i < v.size(); ++i) {
      glm::vec3 p;
      // Points that fail are noted and left out, so `out` may be shorter than the list in the
      // file, while the pointers in the errors keep the file's own indices.
      if (point(v[i], where + "/" + std::to_string(i), ground, p)) out.push_back(p);
    }
  }

  void place(const json& parent, const std::string& path, const char* name, Ground ground, LevelPlace& out,
             bool required = true) {
    const std::string where = path + "/" + name;
    const json* v = field(parent, path, name, required, "an object with a position and a yaw");
    if (!v) return;
    if (!object(*v, where, "an object with a position and a yaw", {"position", "yaw"})) return;
    // A bad position does not stop the yaw from being read, so both can be reported at once. The
    // yaw is optional and keeps its default.
    if (const json* p = field(*v, where, "position", true, "a point [x, y, z]")) point(*p, where + "/position", ground, out.position);
    decimal(*v, where, "yaw", -360.0f, 360.0f, "degrees", out.yaw);
  }

  void zone(const json& v, const std::string& where, Ground ground, LevelZone& out) {
    if (!object(v, where, "a zone: an object with a centre [x, y, z] and a size [x, z]", {"centre", "size"})) return;
    if (const json* c = field(v, where, "centre", true, "a point [x, y, z]")) point(*c, where + "/centre", ground, out.centre);
    // Without a size the zone keeps the default one of LevelZone; the centre is required.
    if (const json* s = field(v, where, "size", false, "")) {
      const std::string expected = "a size [x, z] of two numbers from " + number(LevelLimits::kMinZone) + " to " +
                                   number(LevelLimits::kMaxZone) + ", metres";
      if (!s->is_array() || s->size() != 2 || !(*s)[0].is_number() || !(*s)[1].is_number()) return fail(where + "/size", expected);
      const glm::vec2 size{(*s)[0].get<float>(), (*s)[1].get<float>()};
      // The range is written as a negated test so that NaN, which fails every comparison, is
      // refused too. Returning at the first bad side gives one error for the size, not two.
      for (float side : {size.x, size.y})
        if (!(side >= LevelLimits::kMinZone && side <= LevelLimits::kMaxZone)) return fail(where + "/size", expected);
      out.size = size;
    }
  }

  // A corner [x, z] of two numbers, inside the map.
  bool corner(const json& v, const std::string& where, glm::vec2& out) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
      fail(where, "a corner [x, z] of two numbers, metres on street centre lines");
      return false;
    }
    // `out` is written before the checks, so its value counts only when the result is true.
    out = {v[0].get<float>(), v[1].get<float>()};
    if (!std::isfinite(out.x) || !std::isfinite(out.y) || std::fabs(out.x) > LevelLimits::kMapExtent ||
        std::fabs(out.y) > LevelLimits::kMapExtent) {
      fail(where, "a point inside the map, x and z within 700 m of the centre");
      return false;
    }
    return true;
  }

 private:
  std::string file_;
  const CityLayout& city_;
  std::vector<LevelError>& errors_;
};

// Tests the box spanned by a street's two ends, with no tolerance. For a street along x or z that
// box has no width: one from (0, 0) to (0, 100) holds (0, 40) but not (0.1, 40). Taking min and
// max first makes the direction in which the street was laid out irrelevant.
bool onCentreLine(const CityLayout& city, glm::vec2 p) {
  for (const Street& s : city.streets) {
    const glm::vec2 lo = glm::min(s.from, s.to), hi = glm::max(s.from, s.to);
    if (p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y) return true;
  }
  return false;
}

// Compares the floats exactly, so a corner in the file must give the crossing's coordinates to the
// digit.
bool atJunction(const CityLayout& city, glm::vec2 p) {
  return std::find(city.junctions.begin(), city.junctions.end(), p) != city.junctions.end();
}

// The motorcade's route: each corner on a street, the turns at crossings, the legs along them.
void readRoute(Reader& r, const json& v, const std::string& where, std::vector<glm::vec2>& out) {
  if (!v.is_array() || v.size() < 2 || v.size() > LevelLimits::kMaxPathPoints)
    return r.fail(where, "a route of 2 to " + std::to_string(LevelLimits::kMaxPathPoints) + " street corners [x, z]" +
                             (v.is_array() ? ", got " + std::to_string(v.size()) : ""));
  // Errors from earlier fields must not count against the route, so the count starts here.
  const size_t before = r.errorCount();
  std::vector<glm::vec2> corners;
  for (size_t i = 0; i < v.size(); ++i) {
    const std::string here = where + "/" + std::to_string(i);
    glm::vec2 c;
    if (!r.corner(v[i], here, c)) continue;
    // The first and last corners may lie anywhere along a centre line, as the cars just start and
    // stop there; a corner in between is a turn and needs a crossing.
    const bool end = i == 0 || i + 1 == v.size();
    if (end && !onCentreLine(r.city(), c))
      r.fail(here, "a corner on a street's centre line; no street runs through " + at(c));
    else if (!end && !atJunction(r.city(), c))
      r.fail(here, "a corner at a crossing of two streets; there is none at " + at(c));
    corners.push_back(c);
  }
  // streetRoute is asked only when every corner has passed. With one left out, its neighbours
  // would be joined by a leg the file never described, and a second, misleading error could
  // follow.
  if (r.errorCount() != before) return;
  const StreetRoute route = streetRoute(r.city(), corners);
  if (!route.error.empty()) return r.fail(where, "legs along the streets, but " + route.error);
  // Reached only by a route without mistakes; until then `out` stays as it was.
  out = std::move(corners);
}

// Length over the ground in x and z, ignoring height. `from` is a copy that moves along as the
// previous point: from (0, 0, 0) through (3, 0, 4) and (3, 0, 10) gives 5 + 6 = 11. An empty path
// gives 0.
float pathLength(glm::vec3 from, const std::vector<glm::vec3>& path) {
  float length = 0.0f;
  for (const glm::vec3& p : path) {
    length += glm::length(glm::vec2(p.x - from.x, p.z - from.z));
    from = p;
  }
  return length;
}

// Matches the name exactly, capitals included. An unknown name returns Sedan as a filler with
// `known` false, and the caller has to report it.
platform::CarBody bodyNamed(const std::string& name, bool& known) {
  using platform::CarBody;
  const std::pair<const char*, CarBody> bodies[] = {{"Sedan", CarBody::Sedan}, {"Suv", CarBody::Suv},
                                                    {"Limousine", CarBody::Limousine}, {"Sports", CarBody::Sports},
                                                    {"Van", CarBody::Van}};
  for (const auto& [n, body] : bodies)
    if (name == n) {
      known = true;
      return body;
    }
  known = false;
  return CarBody::Sedan;
}

// Fields a car leaves out keep what `out` already holds, so a file can change one property of one
// car. The array itself must still list both cars.
void readMotorcadeCars(Reader& r, const json& v, const std::string& where, std::array<MotorcadeCar, 2>& out) {
  if (!v.is_array() || v.size() != 2)
    return r.fail(where, "two cars: the president's, then his escort's");
  for (size_t i = 0; i < 2; ++i) {
    const std::string here = where + "/" + std::to_string(i);
    if (!r.object(v[i], here, "a car: an object with a body, flags and ahead", {"body", "flags", "ahead"})) continue;
    MotorcadeCar& car = out[i];
    if (const json* b = r.field(v[i], here, "body", false, "")) {
      bool known = false;
      // A body that is not a string leaves `known` false and so gets the same message as an
      // unknown name, without get throwing.
      if (b->is_string()) car.body = bodyNamed(b->get<std::string>(), known);
      if (!known) r.fail(here + "/body", "a car body: Sedan, Suv, Limousine, Sports or Van");
    }
    r.boolean(v[i], here, "flags", car.flags);
    // For the first car both limits are 0, so 0 is the only `ahead` it accepts; the escort may be
    // set in front of it or, with a negative value, behind it.
    r.decimal(v[i], here, "ahead", i == 0 ? 0.0f : -LevelLimits::kMaxAhead, i == 0 ? 0.0f : LevelLimits::kMaxAhead,
              "metres", car.ahead);
  }
}

void readEscort(Reader& r, const json& v, EscortData& out) {
  const std::string path = "/escort";
  if (!r.object(v, path, "an object: the president, pickup zone, route, cars, finish zone and drop-off",
                {"president", "presidentPath", "pickupZone", "route", "speed", "kerbOffset", "cars", "finishZone",
                 "dropOffStand", "dropOffPath", "walkAwayTo"}))
    return;
  // Read before presidentPath, whose length is measured from this point.
  if (const json* p = r.field(v, path, "president", true, "a point [x, y, z] on a sidewalk"))
    r.point(*p, path + "/president", Ground::StreetOrSidewalk, out.president);
  if (const json* p = r.field(v, path, "presidentPath", false, "")) {
    r.path(*p, path + "/presidentPath", Ground::StreetOrSidewalk, out.presidentPath, 1);
    if (pathLength(out.president, out.presidentPath) > LevelLimits::kMaxPresidentWalk)
      r.fail(path + "/presidentPath", "a walk of at most " + number(LevelLimits::kMaxPresidentWalk) +
                                          " m from where he waits: he is seated 8 s after he sets off");
  }
  if (const json* z = r.field(v, path, "pickupZone", false, "")) {
    LevelZone zone;
    r.zone(*z, path + "/pickupZone", Ground::Street, zone);
    // Assigned even if the zone had mistakes; those are already noted, and readLevelDoc drops the
    // whole level for them.
    out.pickupZone = zone;
  }
  if (const json* route = r.field(v, path, "route", true, "a route of street corners [x, z]"))
    readRoute(r, *route, path + "/route", out.route);
  r.decimal(v, path, "speed", LevelLimits::kMinSpeed, LevelLimits::kMaxSpeed, "metres per second", out.speed);
  r.decimal(v, path, "kerbOffset", 1.75f, 5.0f, "metres", out.kerbOffset);
  if (const json* cars = r.field(v, path, "cars", false, "")) readMotorcadeCars(r, *cars, path + "/cars", out.cars);
  if (const json* z = r.field(v, path, "finishZone", true, "a zone with a centre [x, y, z] and a size [x, z]"))
    r.zone(*z, path + "/finishZone", Ground::StreetOrSidewalk, out.finishZone);
  if (const json* p = r.field(v, path, "dropOffStand", false, "")) {
    glm::vec3 stand;
    // Uses a local point, so the optional stays empty when the point is refused.
    if (r.point(*p, path + "/dropOffStand", Ground::StreetOrSidewalk, stand)) out.dropOffStand = stand;
  }
  if (const json* p = r.field(v, path, "dropOffPath", false, ""))
    r.path(*p, path + "/dropOffPath", Ground::StreetOrSidewalk, out.dropOffPath);
  // dropOffPath has to be read first: walkAwayTo is required just when no such path was read.
  if (const json* p = r.field(v, path, "walkAwayTo", out.dropOffPath.empty(), "a point [x, y, z] on a sidewalk"))
    r.point(*p, path + "/walkAwayTo", Ground::StreetOrSidewalk, out.walkAwayTo);
  // A path without a walkAwayTo of its own ends the walk at its last point; one given in the file
  // is kept.
  if (!out.dropOffPath.empty() && !r.field(v, path, "walkAwayTo", false, "")) out.walkAwayTo = out.dropOffPath.back();
}

// A list of up to kMaxListed entries, each read by `one`.
template <class T, class Read>
void readList(Reader& r, const json& doc, const char* name, const char* what, std::vector<T>& out, Read one) {
  // An absent list is no mistake and leaves `out` untouched.
  const json* v = r.field(doc, "", name, false, "");
  if (!v) return;
  const std::string path = std::string("/") + name;
  if (!v->is_array() || v->size() > LevelLimits::kMaxListed)
    return r.fail(path, std::string("a list of at most ") + std::to_string(LevelLimits::kMaxListed) + " " + what);
  for (size_t i = 0; i < v->size(); ++i) {
    T item;
    // `one` returns whether to keep the entry and must note the mistake itself when it returns
    // false, since nothing is reported here. The index in the pointer is the one in the file, even
    // after entries have been skipped.
    if (one((*v)[i], path + "/" + std::to_string(i), item)) out.push_back(item);
  }
}

void readFailZones(Reader& r, const json& doc, std::vector<GroundRect>& out) {
  readList(r, doc, "failZones", "rectangles", out, [&r](const json& v, const std::string& where, GroundRect& rect) {
    if (!r.object(v, where, "a rectangle: an object with min [x, z] and max [x, z]", {"min", "max"})) return false;
    const json* lo = r.field(v, where, "min", true, "a corner [x, z]");
    const json* hi = r.field(v, where, "max", true, "a corner [x, z]");
    // Stops at the first corner that fails, because the size check below needs both.
    if (!lo || !hi || !r.corner(*lo, where + "/min", rect.min) || !r.corner(*hi, where + "/max", rect.max)) return false;
    // The sides are max minus min, so corners given in swapped order come out negative: min (10,
    // 10) with max (0, 0) gives -10.
    if (!(rect.max.x - rect.min.x >= LevelLimits::kMinZone && rect.max.y - rect.min.y >= LevelLimits::kMinZone)) {
      r.fail(where + "/max", "a corner at least " + number(LevelLimits::kMinZone) + " m beyond min in x and in z");
      return false;
    }
    return true;
  });
}

void readRagdolls(Reader& r, const json& doc, std::vector<RagdollFigure>& out) {
  readList(r, doc, "ragdolls", "figures", out, [&r](const json& v, const std::string& where, RagdollFigure& figure) {
    if (!r.object(v, where, "a figure: an object with a path, a speed and a startZone", {"path", "speed", "startZone"}))
      return false;
    // The figure is kept only if none of its own fields adds to this count; errors from earlier
    // entries do not matter.
    const size_t before = r.errorCount();
    if (const json* p = r.field(v, where, "path", true, "a path of points [x, y, z]"))
      r.path(*p, where + "/path", Ground::StreetOrSidewalk, figure.path);
    r.decimal(v, where, "speed", LevelLimits::kMinSpeed, 6.0f, "metres per second", figure.speed);
    if (const json* z = r.field(v, where, "startZone", false, "")) {
      LevelZone zone;
      r.zone(*z, where + "/startZone", Ground::Street, zone);
      figure.startZone = zone;
    }
    return r.errorCount() == before;
  });
}

void readParked(Reader& r, const json& doc, std::optional<std::vector<ParkedVehicle>>& out) {
  // No list and an empty list are told apart: without the field the optional is left as it was,
  // while "parked": [] gives an engaged, empty vector.
  if (!doc.contains("parked")) return;
  out.emplace();
  readList(r, doc, "parked", "vehicles", *out, [&r](const json& v, const std::string& where, ParkedVehicle& vehicle) {
    if (!r.object(v, where, "a vehicle: an object with a kind, a position and a yaw", {"kind", "position", "yaw"}))
      return false;
    const size_t before = r.errorCount();
    if (const json* k = r.field(v, where, "kind", true, "car or bike")) {
      // Comparing the JSON value with a text is simply false for a number or an object, so no type
      // check is needed first.
      if (*k == "car") vehicle.kind = ParkedVehicle::Kind::Car;
      else if (*k == "bike") vehicle.kind = ParkedVehicle::Kind::Bike;
      else r.fail(where + "/kind", "car or bike");
    }
    if (const json* p = r.field(v, where, "position", true, "a point [x, y, z]"))
      r.point(*p, where + "/position", Ground::Street, vehicle.place.position);
    r.decimal(v, where, "yaw", -360.0f, 360.0f, "degrees", vehicle.place.yaw);
    return r.errorCount() == before;
  });
}

// ---- The family meal ----------------------------------------------------------------------

std::string localAt(glm::vec3 p) { return coordinates({p.x, p.y, p.z}); }

// A point [x, y, z] inside a building, in its own frame.
bool localPoint(Reader& r, const json& v, const std::string& where, glm::vec3& out) {
  // Checks the shape and finiteness alone. Whether the point is on a chair, the floor or a table
  // is for the caller to decide, and `out` may have been written even when the result is false.
  if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number()) {
    r.fail(where, "a point [x, y, z] of three numbers, metres in the building");
    return false;
  }
  out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
  if (!std::isfinite(out.x) || !std::isfinite(out.y) || !std::isfinite(out.z)) {
    r.fail(where, "a point [x, y, z] of three numbers, metres in the building");
    return false;
  }
  return true;
}

const char* buildingName(InteriorKind kind) { return kind == InteriorKind::Home ? "the home" : "the restaurant"; }

void readSeat(Reader& r, const json& v, const std::string& where, const InteriorPlan& plan, const char* building,
              InteriorSeat& out) {
  glm::vec3 p;
  if (!localPoint(r, v, where, p)) return;
  // The file names a chair by its position, and the first one within kSeatMatch is taken whole
  // from the plan. That brings along the chair's own tableTop, which the wife's path is measured
  // against later.
  for (const InteriorSeat& seat : plan.seats)
    if (glm::distance(seat.position, p) <= LevelLimits::kSeatMatch) {
      out = seat;
      return;
    }
  // No chair matched: the message lists the position of each one, ready to be copied into the
  // file.
  std::string chairs;
  for (const InteriorSeat& seat : plan.seats) chairs += (chairs.empty() ? "" : ", ") + localAt(seat.position);
  r.fail(where, std::string("a chair of ") + building + ": one of " + chairs);
}

// The building's frame has its origin in the middle, so one test on |x| covers both side walls.
// With a half width of 6 and a clearance of 0.5, x may run from -5.5 to 5.5. Heights within 5 cm
// of 0 count as the floor.
bool onFloor(const InteriorPlan& plan, glm::vec3 p) {
  const float c = LevelLimits::kWallClearance;
  return std::fabs(p.x) <= plan.halfWidth - c && std::fabs(p.z) <= plan.halfDepth - c && std::fabs(p.y) < 0.05f;
}

void readWife(Reader& r, const json& v, const std::string& where, const InteriorPlan& plan, FamilyData& out) {
  if (!r.object(v, where, "an object with her path, speed and kitchenDoorAt", {"path", "speed", "kitchenDoorAt"})) return;
  if (const json* p = r.field(v, where, "path", true, "her way from the kitchen to the table")) {
    const std::string here = where + "/path";
    if (!p->is_array() || p->size() < 2 || p->size() > LevelLimits::kMaxPathPoints) {
      r.fail(here, "a path of 2 to " + std::to_string(LevelLimits::kMaxPathPoints) + " points [x, y, z]" +
                       (p->is_array() ? ", got " + std::to_string(p->size()) : ""));
    } else {
      std::vector<glm::vec3> path;
      for (size_t i = 0; i < p->size(); ++i) {
        glm::vec3 point;
        if (!localPoint(r, (*p)[i], here + "/" + std::to_string(i), point)) continue;
        if (!onFloor(plan, point))
          r.fail(here + "/" + std::to_string(i), "a point on the floor inside the walls, |x| to " +
                                                     number(plan.halfWidth - LevelLimits::kWallClearance) + " and |z| to " +
                                                     number(plan.halfDepth - LevelLimits::kWallClearance) + " m, y 0");
        // A point off the floor is noted yet still added, so that the end and the waypoint count
        // below are judged on the path as written.
        path.push_back(point);
      }
      const glm::vec2 table{out.seat.tableTop.x, out.seat.tableTop.z};
      // The end is checked only if every point could be read; otherwise back() might not be the
      // last point in the file. It uses out.seat, so the seat must have been read by now.
      if (path.size() == p->size() && glm::distance(glm::vec2(path.back().x, path.back().z), table) > LevelLimits::kWifeReach)
        r.fail(here + "/" + std::to_string(path.size() - 1),
               "the end of her way beside the table, within " + number(LevelLimits::kWifeReach) + " m of " + at(table));
      out.wifePath = std::move(path);
    }
  }
  r.decimal(v, where, "speed", LevelLimits::kMinSpeed, LevelLimits::kMaxWifeSpeed, "metres per second", out.wifeSpeed);
  // The waypoint from familyIn belongs to the plan's own path, so it is dropped here: a file that
  // describes the wife must name the door's waypoint itself, or there is none.
  out.kitchenDoorAt.reset();
  if (const json* k = r.field(v, where, "kitchenDoorAt", false, "")) {
    // Waypoints count from 0, so a path of 4 points allows 0 to 3.
    const size_t last = out.wifePath.empty() ? 0 : out.wifePath.size() - 1;
    if (!plan.hasKitchenDoor) r.fail(where + "/kitchenDoorAt", "nothing: there is no kitchen door in the home");
    else if (!k->is_number_integer() || k->get<int64_t>() < 0 || size_t(k->get<int64_t>()) > last)
      r.fail(where + "/kitchenDoorAt", "a waypoint of her path, from 0 to " + std::to_string(last));
    else out.kitchenDoorAt = size_t(k->get<int64_t>());
  }
}

void readGift(Reader& r, const json& v, const std::string& where, const InteriorPlan& plan, FamilyData& out) {
  glm::vec3 p;
  if (!localPoint(r, v, where, p)) return;
  for (const InteriorSeat& seat : plan.seats) {
    // The gift may lie on any table of the plan, not just the one at the chosen seat.
    // tableHalfTop.y is the half size along z. With a top at (2, 0.75, 1) and halves 0.6 and 0.4,
    // the point (2.5, 0.75, 1.3) is accepted, while z 1.5 is 0.5 off and refused.
    const glm::vec3 d = glm::abs(p - seat.tableTop);
    if (d.x <= plan.tableHalfTop.x && d.z <= plan.tableHalfTop.y && d.y <= 0.05f) {
      out.gift = p;
      return;
    }
  }
  r.fail(where, "a point on a table's top (y " + number(plan.seats.front().tableTop.y) + ", within " +
                    number(plan.tableHalfTop.x) + " m by " + number(plan.tableHalfTop.y) + " m of a table's middle)");
}

void readFamily(Reader& r, const json& v, FamilyData& out) {
  const std::string path = "/family";
  if (!r.object(v, path, "an object: the building, door zone, seat, wife, gift and evening",
                {"building", "doorZone", "seat", "wife", "gift", "evening"}))
    return;
  // Read first, since the plan, the defaults and the later checks all depend on it.
  if (const json* b = r.field(v, path, "building", true, "restaurant or home")) {
    if (*b == "restaurant") out.building = InteriorKind::Restaurant;
    else if (*b == "home") out.building = InteriorKind::Home;
    else r.fail(path + "/building", "restaurant or home");
  }
  // Replaces the whole of `out` with the building's defaults, so it must come before any other
  // field is stored; the rest of the file then overrides them one by one.
  out = familyIn(out.building);
  const InteriorPlan& plan = interiorPlan(out.building);
  const char* building = buildingName(out.building);
  if (const json* z = r.field(v, path, "doorZone", false, "")) {
    const std::string expected = "a size [across, in] of two numbers from " + number(LevelLimits::kMinDoorZone) +
                                 " to " + number(LevelLimits::kMaxDoorZone) + ", metres";
    if (!z->is_array() || z->size() != 2 || !(*z)[0].is_number() || !(*z)[1].is_number()) {
      r.fail(path + "/doorZone", expected);
    } else {
      const glm::vec2 size{(*z)[0].get<float>(), (*z)[1].get<float>()};
      if (!(size.x >= LevelLimits::kMinDoorZone && size.x <= LevelLimits::kMaxDoorZone &&
            size.y >= LevelLimits::kMinDoorZone && size.y <= LevelLimits::kMaxDoorZone))
        r.fail(path + "/doorZone", expected);
      else out.doorZone = size;
    }
  }
  // Must come before the wife and the check in her place, which both measure to this seat's table.
  if (const json* seat = r.field(v, path, "seat", false, "")) readSeat(r, *seat, path + "/seat", plan, building, out.seat);
  if (const json* wife = r.field(v, path, "wife", false, "")) {
    readWife(r, *wife, path + "/wife", plan, out);
  } else {
    // Without a wife field the plan's own path is used, and it was laid for the plan's seats, not
    // for the one chosen in the file. If that seat's table is out of reach of the path's end, the
    // file has to describe her way itself.
    const glm::vec2 end{out.wifePath.back().x, out.wifePath.back().z}, table{out.seat.tableTop.x, out.seat.tableTop.z};
    if (glm::distance(end, table) > LevelLimits::kWifeReach)
      r.fail(path + "/wife", "a field: her way to the seat's table at " + at(table) + ", which " + building +
                                 "'s own way does not reach");
  }
  if (const json* gift = r.field(v, path, "gift", false, "")) readGift(r, *gift, path + "/gift", plan, out);
  r.boolean(v, path, "evening", out.evening);
}

// The number in "levelNN.json", or 0.
int numberInName(const std::string& file) {
  int n = 0;
  char rest = 0;
  // The last letter is read with %c because sscanf does not tell whether plain text after the
  // final conversion matched: a count of 2 proves ".jso" was there. The length of 12 demands two
  // characters for the number and nothing after the name, so "level1.json" gives 0.
  if (std::sscanf(file.c_str(), "level%d.jso%c", &n, &rest) != 2 || rest != 'n' || file.size() != 12) return 0;
  return n;
}

void readLevelNumber(Reader& r, const json& doc, int named, int& out) {
  const json* v = r.field(doc, "", "level", true, "the level's number");
  if (!v) return;
  if (!v->is_number_integer()) return r.fail("/level", "a whole number, the level's");
  const int64_t n = v->get<int64_t>();
  // Clamped before narrowing to 32 bits, so 4294967297 reaches IsLevel as 100 and not as 1.
  if (!LevelConstants::IsLevel(int32_t(std::clamp<int64_t>(n, -1, 100))))
    return r.fail("/level", "a level from 1 to " + std::to_string(LevelConstants::kLevelCount));
  // Catches a file that was copied under a new name without changing the number inside.
  if (n != named) return r.fail("/level", std::to_string(named) + ", the number in the file's name");
  out = int(n);
}

// The top-level fields a level file may have; any other is reported, so a new field must be added
// here as well as read in readLevelDoc.
constexpr std::initializer_list<const char*> kFields = {"level",    "hero",     "car",    "carCameraPoint", "traffic",
                                                        "escort",   "failZones", "ragdolls", "parked",       "family",
                                                        "notes"};

}  // namespace

// The first seat of the plan and its own kitchen path are the defaults, so a plan needs at least
// one seat. kitchenDoorAt is left unset in a building without a kitchen door.
FamilyData familyIn(InteriorKind building) {
  const InteriorPlan& plan = interiorPlan(building);
  FamilyData f;
  f.building = building;
  f.seat = plan.seats.front();
  f.wifePath = plan.kitchenPath;
  if (plan.hasKitchenDoor) f.kitchenDoorAt = plan.kitchenDoorWaypoint;
  return f;
}

// Gives a line such as "level03.json: /hero/yaw: a number of degrees from -360 to 360"; an empty
// field, meaning the whole document, is shown as "/".
std::string LevelError::text() const { return file + ": " + (field.empty() ? "/" : field) + ": " + expected; }

// Pads to two digits, 3 giving "level03.json", which is the form numberInName takes apart again.
std::string levelFileName(int number) {
  char name[32];
  std::snprintf(name, sizeof name, "level%02d.json", number);
  return name;
}

// A name that does not fit the pattern gives 0, and then no level number from 1 up in the file can
// agree with it.
LevelLoad parseLevel(const std::string& file, const std::string& text, const CityLayout& city) {
  return parseLevel(file, text, city, numberInName(file));
}

namespace {

LevelLoad readLevelDoc(const std::string& file, const json& doc, const CityLayout& city, int number) {
  LevelLoad out;
  Reader r(file, city, out.errors);
  // parsed() marks broken JSON as discarded instead of throwing, so bad syntax and a document that
  // is, say, a list end in the same single error.
  if (doc.is_discarded() || !doc.is_object()) {
    r.fail("", "a JSON object (the file is not one)");
    return out;
  }
  // Called for its check of unknown names; the document is known to be an object by now, so the
  // result and the expected text are not needed.
  r.object(doc, "", "", kFields);
  LevelData& level = out.level;
  readLevelNumber(r, doc, number, level.level);
  r.place(doc, "", "hero", Ground::StreetOrSidewalk, level.hero);
  r.place(doc, "", "car", Ground::Street, level.car);
  if (const json* p = r.field(doc, "", "carCameraPoint", true, "a point [x, y, z] on a street"))
    r.point(*p, "/carCameraPoint", Ground::Street, level.carCameraPoint);
  if (const json* t = r.field(doc, "", "traffic", false, "")) {
    if (r.object(*t, "/traffic", "an object of cars, bikes, pedestrians and seed", {"cars", "bikes", "pedestrians", "seed"})) {
      TrafficPopulation& pop = level.traffic;
      r.integer(*t, "/traffic", "cars", 0, LevelLimits::kMaxCars, pop.cars);
      r.integer(*t, "/traffic", "bikes", 0, LevelLimits::kMaxBikes, pop.bikes);
      r.integer(*t, "/traffic", "pedestrians", 0, LevelLimits::kMaxPedestrians, pop.pedestrians);
      // integer() works on an int, so the seed goes through one and starts from the default, which
      // survives when the file gives none. The top of 1 << 30, 1073741824, fits both types.
      int seed = int(pop.seed);
      r.integer(*t, "/traffic", "seed", 0, 1 << 30, seed);
      pop.seed = uint32_t(seed);
    }
  }
  if (const json* e = r.field(doc, "", "escort", false, "")) {
    EscortData escort;
    readEscort(r, *e, escort);
    level.escort = escort;
  }
  readFailZones(r, doc, level.failZones);
  readRagdolls(r, doc, level.ragdolls);
  readParked(r, doc, level.parked);
  if (const json* f = r.field(doc, "", "family", false, "")) {
    FamilyData family;
    readFamily(r, *f, family);
    level.family = family;
  }
  // The notes are for people reading the file: they are checked to be a text and not stored in the
  // level.
  if (const json* n = r.field(doc, "", "notes", false, ""); n && !n->is_string())
    r.fail("/notes", "a text: how the level is played and won");
  // Partly read values may be left in the level after a mistake, so it is reset and a caller
  // cannot start a half-filled one.
  if (!out.ok()) out.level = LevelData{};
  return out;
}

// No callback and no exceptions: text that is not JSON comes back as a discarded value, which
// readLevelDoc turns into an error.
json parsed(std::string_view text) { return json::parse(text.begin(), text.end(), nullptr, false); }

/// Level `number`'s file name and text: the file put in its place, or the one the game carries
/// (no text when it carries none).
std::optional<std::string_view> levelFileText(int number, std::string& file) {
  if (LevelFileOverride::level == number && number != 0) {
    file = LevelFileOverride::file;
    // The view points into LevelFileOverride::text, so it must be used before that string is
    // changed or cleared.
    return LevelFileOverride::text;
  }
  // `file` is set even when nothing is found, so that readLevelJson can name the missing file in
  // its error.
  file = levelFileName(number);
  for (const auto& f : embedded::kLevelFiles)
    if (file == f.name) return f.text;
  return std::nullopt;
}

}  // namespace

LevelLoad parseLevel(const std::string& file, const std::string& text, const CityLayout& city, int number) {
  return readLevelDoc(file, parsed(text), city, number);
}

// The document as it stands, without any check of its contents. A missing file and a broken one
// both give a discarded value; readLevelJson tells them apart by looking the file up again.
json levelFileJson(int number) {
  std::string file;
  const std::optional<std::string_view> text = levelFileText(number, file);
  return text ? parsed(*text) : json(json::value_t::discarded);
}

LevelLoad readLevelJson(int number, const json& doc, const CityLayout& city) {
  std::string file;
  // Looks the text up just for the file's name and to know that it exists; what is read is `doc`,
  // which need not equal the stored text.
  if (levelFileText(number, file)) return readLevelDoc(file, doc, city, number);
  LevelLoad out;
  out.errors.push_back({file, "", "a level file the game carries (levels 1 to 10 have one)"});
  return out;
}

LevelLoad loadLevel(int number, const CityLayout& city) { return readLevelJson(number, levelFileJson(number), city); }

}  // namespace content
