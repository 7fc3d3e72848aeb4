#include "content/LevelData.h"

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "content/City.h"
#include "content/LevelFiles.h"
#include "state/LevelConstants.h"

namespace content {

namespace {

using nlohmann::json;

// Reads fields of one file, noting each mistake against its JSON pointer.
class Reader {
 public:
  Reader(const std::string& file, const CityLayout& city, std::vector<LevelError>& errors)
      : file_(file), city_(city), errors_(errors) {}

  void fail(const std::string& field, const std::string& expected) { errors_.push_back({file_, field, expected}); }

  const json* field(const json& parent, const std::string& path, const char* name, bool required,
                    const char* expected) {
    auto it = parent.find(name);
    if (it == parent.end()) {
      if (required) fail(path + "/" + name, std::string("a field: ") + expected);
      return nullptr;
    }
    return &*it;
  }

  void integer(const json& parent, const std::string& path, const char* name, int lo, int hi, int& out) {
    const json* v = field(parent, path, name, false, "");
    if (!v) return;
    const std::string where = path + "/" + name;
    const std::string range = "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
    if (!v->is_number_integer()) return fail(where, range);
    const int64_t n = v->get<int64_t>();
    if (n < lo || n > hi) return fail(where, range);
    out = int(n);
  }

  // Checks the point's place in the city with `where` (what the place must be, for the message).
  bool point(const json& v, const std::string& path, glm::vec3& out) {
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number()) {
      fail(path, "a point [x, y, z] of three numbers, metres");
      return false;
    }
    const glm::vec3 p{v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z) || std::fabs(p.x) > LevelLimits::kMapExtent ||
        std::fabs(p.z) > LevelLimits::kMapExtent) {
      fail(path, "a point inside the map, x and z within 700 m of the centre");
      return false;
    }
    out = p;
    return true;
  }

  void streetPoint(const json& v, const std::string& path, bool sidewalkToo, glm::vec3& out) {
    glm::vec3 p;
    if (!point(v, path, p)) return;
    if (!(city_.onRoad(p) || (sidewalkToo && city_.onSidewalk(p))))
      return fail(path, sidewalkToo ? "a point on a street or a sidewalk, not inside a building or a block"
                                    : "a point on a street, not inside a building or a block");
    out = p;
  }

  void place(const json& parent, const char* name, bool sidewalkToo, LevelPlace& out) {
    const std::string path = std::string("/") + name;
    const json* v = field(parent, "", name, true, "an object with a position and a yaw");
    if (!v) return;
    if (!v->is_object()) return fail(path, "an object with a position and a yaw");
    if (const json* p = field(*v, path, "position", true, "a point [x, y, z]"))
      streetPoint(*p, path + "/position", sidewalkToo, out.position);
    if (const json* yaw = field(*v, path, "yaw", false, "")) {
      if (!yaw->is_number() || !std::isfinite(yaw->get<double>()) || std::fabs(yaw->get<double>()) > 360.0)
        fail(path + "/yaw", "a number of degrees from -360 to 360");
      else
        out.yaw = yaw->get<float>();
    }
  }

 private:
  std::string file_;
  const CityLayout& city_;
  std::vector<LevelError>& errors_;
};

// The number in "levelNN.json", or 0.
int numberInName(const std::string& file) {
  int n = 0;
  char rest = 0;
  if (std::sscanf(file.c_str(), "level%d.jso%c", &n, &rest) != 2 || rest != 'n' || file.size() != 12) return 0;
  return n;
}

void readLevelNumber(Reader& r, const json& doc, const std::string& file, int& out) {
  const int named = numberInName(file);
  const json* v = r.field(doc, "", "level", true, "the level's number");
  if (!v) return;
  if (!v->is_number_integer()) return r.fail("/level", "a whole number, the level's");
  const int64_t n = v->get<int64_t>();
  if (!LevelConstants::IsLevel(int32_t(std::clamp<int64_t>(n, -1, 100))))
    return r.fail("/level", "a level from 1 to " + std::to_string(LevelConstants::kLevelCount));
  if (n != named) return r.fail("/level", std::to_string(named) + ", the number in the file's name");
  out = int(n);
}

constexpr const char* kFields[] = {"level", "hero", "car", "carCameraPoint", "traffic"};

}  // namespace

std::string LevelError::text() const { return file + ": " + (field.empty() ? "/" : field) + ": " + expected; }

std::string levelFileName(int number) {
  char name[32];
  std::snprintf(name, sizeof name, "level%02d.json", number);
  return name;
}

LevelLoad parseLevel(const std::string& file, const std::string& text, const CityLayout& city) {
  LevelLoad out;
  Reader r(file, city, out.errors);
  const json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    r.fail("", "a JSON object (the file is not one)");
    return out;
  }
  for (const auto& [key, value] : doc.items()) {
    bool known = false;
    for (const char* f : kFields) known = known || key == f;
    if (!known) r.fail("/" + key, "no such field: level, hero, car, carCameraPoint or traffic");
  }
  readLevelNumber(r, doc, file, out.level.level);
  r.place(doc, "hero", true, out.level.hero);
  r.place(doc, "car", false, out.level.car);
  if (const json* p = r.field(doc, "", "carCameraPoint", true, "a point [x, y, z] on a street"))
    r.streetPoint(*p, "/carCameraPoint", false, out.level.carCameraPoint);
  if (const json* t = r.field(doc, "", "traffic", false, "")) {
    if (!t->is_object()) {
      r.fail("/traffic", "an object of cars, bikes, pedestrians and seed");
    } else {
      TrafficPopulation& pop = out.level.traffic;
      r.integer(*t, "/traffic", "cars", 0, LevelLimits::kMaxCars, pop.cars);
      r.integer(*t, "/traffic", "bikes", 0, LevelLimits::kMaxBikes, pop.bikes);
      r.integer(*t, "/traffic", "pedestrians", 0, LevelLimits::kMaxPedestrians, pop.pedestrians);
      int seed = int(pop.seed);
      r.integer(*t, "/traffic", "seed", 0, 1 << 30, seed);
      pop.seed = uint32_t(seed);
    }
  }
  if (!out.ok()) out.level = LevelData{};
  return out;
}

LevelLoad loadLevel(int number, const CityLayout& city) {
  const std::string name = levelFileName(number);
  for (const auto& f : embedded::kLevelFiles)
    if (name == f.name) return parseLevel(name, f.text, city);
  LevelLoad out;
  out.errors.push_back({name, "", "a level file the game carries (levels 1 to 10 have one)"});
  return out;
}

}  // namespace content
