/*
 * Folds the active scene's counted objects, its countdown and the saved cash into one 64-bit
 * value. Order matters to the hash, so both runs must create their objects in the same order to
 * agree.
 */
#include "app/StateHash.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "gameplay/Countdown.h"
#include "platform/core/Engine.h"
#include "state/PrefKeys.h"

namespace app {

namespace {

constexpr std::array<std::string_view, 3> kTrafficNames = {"TrafficCar", "TrafficBike", "Pedestrian"};

// FNV-1a over 64-bit words.
class Fnv {
 public:
  void add(int64_t v) {
    // Takes the lowest byte first by shifting, so the machine's byte order does not change the
    // hash.
    for (int i = 0; i < 8; ++i) {
      hash_ ^= uint64_t(v >> (8 * i)) & 0xffu;
      hash_ *= 0x100000001b3ull;
    }
  }
  // At scale 1000, 12.3456 becomes 12346. NaN and infinity have no rounded integer, so they share
  // one fixed value.
  void addScaled(float v, double scale) { add(std::isfinite(v) ? std::llround(double(v) * scale) : INT64_MIN); }
  void addPosition(const platform::GameObject& o) {
    const glm::vec3 p = o.position();
    for (int i = 0; i < 3; ++i) addScaled(p[i], 1000.0);
  }
  uint64_t value() const { return hash_; }

 private:
  uint64_t hash_ = 0xcbf29ce484222325ull;
};

bool counts(const platform::GameObject& o) {
  // Inactive objects are left out, so switching one off changes the hash even if it never moves.
  if (!o.activeInHierarchy()) return false;
  if (o.compareTag("Player") || o.compareTag("PlayerCar") || o.name() == "President") return true;
  for (std::string_view name : kTrafficNames)
    if (o.name() == name) return true;
  return false;
}

}  // namespace

uint64_t stateHash(platform::Engine& engine) {
  Fnv fnv;
  if (platform::Scene* scene = engine.scenes().activeScene()) {
    // Objects in creation order, each with its name's length, so that one missing shows.
    for (const auto& o : scene->objects()) {
      if (!counts(*o)) continue;
      fnv.add(int64_t(o->name().size()));
      fnv.addPosition(*o);
    }
    if (auto* countdown = scene->findComponent<Countdown>()) fnv.addScaled(countdown->timeLeft, 1000.0);
  }
  fnv.add(engine.prefs().getInt(PrefKeys::kCash));
  return fnv.value();
}

std::string hashText(uint64_t hash) {
  // Sixteen digits and the terminating zero; small hashes are padded with leading zeros.
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(hash));
  return buf;
}

}  // namespace app
