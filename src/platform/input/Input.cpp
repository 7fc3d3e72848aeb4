/*
 * Gathers what keyboard, gamepad and pointers feed in and turns it into keys and axes. Held keys
 * and axis sources change at once, while presses, releases and pointer events queue up until
 * beginFrame or publishPending moves them into the current frame. A keyboard key passes the remap,
 * then the latch, and ends in setHolder, as gamepad buttons do. Published pointer events update
 * the drags and the touch stick, which feeds the axes as one more virtual source.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/geometric.hpp>

namespace platform {

namespace {
constexpr float kGamepadDeadZone = 0.15f;
}

Input::Input() {
  setGamepadButtons(defaultGamepadButtons());
  pointerEvents_.reserve(kPointersKept * 4);
  pointerEventsNext_.reserve(kPointersKept * 4);
  pointersDown_.reserve(kPointersKept);
  claimed_.reserve(kPointersKept);
  dragX_.reserve(kPointersKept);
}

// Each holder has a bit in the key's mask, and a press or release is reported when the mask leaves
// or reaches 0. With keyboard (1) and gamepad (2) on one key the mask is 3; letting go of the
// keyboard leaves 2, so the key stays held and no release is reported.
void Input::setHolder(Key key, int holder, bool down) {
  uint8_t& mask = holders_[size_t(key)];
  const int before = mask;
  mask = uint8_t(down ? (mask | holder) : (mask & ~holder));
  if ((before != 0) == (mask != 0)) return;
  if (mask) {
    held_.insert(key);
    pressedNext_.insert(key);
  } else {
    held_.erase(key);
    releasedNext_.insert(key);
  }
}

void Input::setKey(Key key, bool down) {
  const bool wasDown = physicalDown_.count(key) > 0;
  // Key repeats end here; further down they would flip a latched key back and forth.
  if (down == wasDown) return;
  if (down) physicalDown_.insert(key);
  else physicalDown_.erase(key);
  // Noted ahead of the remap, so that a key mapped to nothing is still reported.
  if (down && !rawKeyNext_) rawKeyNext_ = key;
  if (auto it = remap_.find(key); it != remap_.end()) {
    if (!it->second) return;
    key = *it->second;
  }
  if (latched_.count(key)) {
    // The press flips the latch bit and the release is ignored, which keeps the key held between
    // taps.
    if (down) setHolder(key, kLatch, (holders_[size_t(key)] & kLatch) == 0);
    return;
  }
  setHolder(key, kKeyboard, down);
}

// Goes through setHolder, so releases are reported and a key that another holder still has stays
// held.
void Input::letGo(int holder) {
  for (size_t k = 0; k < kKeyCount; ++k)
    if (holders_[k] & holder) setHolder(Key(k), holder, false);
}

void Input::setKeyRemap(std::map<Key, std::optional<Key>> remap) {
  // Must come before the new map: a later release is looked up there and could miss the key that
  // the press had held. With physicalDown_ emptied, that release then changes nothing.
  letGo(kKeyboard);
  physicalDown_.clear();
  remap_ = std::move(remap);
}

void Input::setLatched(Key key, bool latched) {
  if (latched) {
    latched_.insert(key);
    return;
  }
  latched_.erase(key);
  // Once the key is no longer latched, its presses leave the latch bit alone, so the bit is
  // dropped here.
  releaseLatch(key);
}

void Input::releaseLatch(Key key) { setHolder(key, kLatch, false); }

std::map<GamepadButton, Key> Input::defaultGamepadButtons() {
  return {{GamepadButton::North, Key::F},
          {GamepadButton::South, Key::Enter},
          {GamepadButton::Start, Key::Escape},
          {GamepadButton::Back, Key::Escape}};
}

void Input::setGamepadButtons(std::map<GamepadButton, Key> buttonKeys) {
  // Done while the old mapping stands, as a button's later release would go to its new key and
  // leave the old one held.
  letGo(kGamepad);
  buttonKeys_.fill(std::nullopt);
  for (const auto& [button, key] : buttonKeys) buttonKeys_[size_t(button)] = key;
}

void Input::setAxisSource(const std::string& axis, const std::string& source, float value) {
  std::map<std::string, float>& sources = sources_[axis];
  sources[source] = std::clamp(value, -1.0f, 1.0f);
  if (const int named = namedAxis(axis); named >= 0) namedSources_[size_t(named)] = &sources;
}

void Input::clearAxisSources() {
  sources_.clear();
  // These point into the maps just destroyed, so both are cleared together.
  namedSources_ = {};
}

void Input::pointerDown(int id, glm::vec2 position) {
  pointerEventsNext_.push_back({PointerEvent::Kind::Down, id, position});
}
void Input::pointerMove(int id, glm::vec2 position) {
  pointerEventsNext_.push_back({PointerEvent::Kind::Move, id, position});
}
void Input::pointerUp(int id, glm::vec2 position) {
  pointerEventsNext_.push_back({PointerEvent::Kind::Up, id, position});
}

bool Input::pointerHeld(int id) const {
  return std::any_of(pointersDown_.begin(), pointersDown_.end(), [id](const PointerDown& p) { return p.id == id; });
}

Input::PointerDown* Input::findDown(int id) {
  for (PointerDown& p : pointersDown_)
    if (p.id == id) return &p;
  return nullptr;
}

void Input::claimPointer(int id) {
  if (!pointerClaimed(id)) claimed_.push_back(id);
}

bool Input::pointerClaimed(int id) const { return std::find(claimed_.begin(), claimed_.end(), id) != claimed_.end(); }

void Input::setGamepadAxis(GamepadAxis axis, float value) {
  // A value of 0.1 becomes 0, while 0.2 passes unchanged: the range beyond the dead zone is not
  // rescaled.
  const float v = std::fabs(value) < kGamepadDeadZone ? 0.0f : value;
  switch (axis) {
    case GamepadAxis::LeftX: setAxisSource("Horizontal", "gamepad", v); break;
    case GamepadAxis::LeftY: setAxisSource("Vertical", "gamepad", v); break;
    case GamepadAxis::RightX: setAxisSource("Mouse X", "gamepad", v); break;
    case GamepadAxis::RightY: break;
  }
}

void Input::setGamepadButton(GamepadButton button, bool down) {
  const size_t b = size_t(button);
  if (down && !buttonsDown_.test(b) && !rawButtonNext_) rawButtonNext_ = button;
  buttonsDown_.set(b, down);
  if (const std::optional<Key>& key = buttonKeys_[b]) setHolder(*key, kGamepad, down);
}

void Input::setTouchStick(glm::vec2 zoneMin, glm::vec2 zoneMax, float radius) {
  stick_.enabled = true;
  stick_.zoneMin = zoneMin;
  stick_.zoneMax = zoneMax;
  // updateStick divides by the radius, so it is kept at 1 or more.
  stick_.radius = std::max(radius, 1.0f);
}

// At 1280 x 720 and scale 1 the zone is 512 wide and 432 high with a radius of 79.2; left-handed,
// it starts at x = 768.
void Input::layoutTouchControls(int screenWidth, int screenHeight) {
  const float w = float(std::max(screenWidth, 1)), h = float(std::max(screenHeight, 1));
  const float zoneWidth = w * 0.4f;
  const float left = touchLayout_.leftHanded ? w - zoneWidth : 0.0f;
  setTouchStick({left, 0.0f}, {left + zoneWidth, h * 0.6f}, 0.11f * std::min(w, h) * touchLayout_.scale);
}

void Input::setTouchStickHidden(bool hidden) {
  // Held at 0 or more, so that a show without a hide does not cancel the next hide.
  stickHides_ = hidden ? stickHides_ + 1 : std::max(stickHides_ - 1, 0);
  stick_.hidden = stickHides_ > 0;
  if (!stick_.hidden || !stick_.active) return;
  stick_.active = false;
  stick_.pointer = -1;
  stick_.value = glm::vec2(0.0f);
  // The stick has forgotten its pointer, so the finger's lift will not reset these sources; left
  // alone they would go on steering.
  setAxisSource("Horizontal", "stick", 0.0f);
  setAxisSource("Vertical", "stick", 0.0f);
}

void Input::beginFrame() {
  pressed_.clear();
  rawKey_.reset();
  rawButton_.reset();
  released_.clear();
  // Pruned before the new events are published: a pointer lifting in this frame stays claimed
  // through it, so its last drag still turns nothing.
  std::erase_if(claimed_, [this](int id) { return !pointerHeld(id); });
  pointerEvents_.clear();
  dragX_.clear();
  publishPending();
}

void Input::publishPending() {
  // Merged, not replaced, because this may run again within the same frame.
  pressed_ |= pressedNext_;
  if (rawKeyNext_) rawKey_ = std::exchange(rawKeyNext_, std::nullopt);
  if (rawButtonNext_) rawButton_ = std::exchange(rawButtonNext_, std::nullopt);
  released_ |= releasedNext_;
  pressedNext_.clear();
  releasedNext_.clear();
  for (const auto& e : pointerEventsNext_) publishPointer(e);
  pointerEventsNext_.clear();
}

// A move or lift of a pointer that is not down is listed as an event but adds no drag.
void Input::publishPointer(const PointerEvent& e) {
  pointerEvents_.push_back(e);
  PointerDown* down = findDown(e.id);
  if (e.kind == PointerEvent::Kind::Down) {
    if (down) down->position = e.position;
    else pointersDown_.push_back({e.id, e.position});
  } else if (down) {
    // Measured from the last published position, so the steps add up: down at 100, then 110 and
    // 105, gives 10 - 5 = 5. A lift counts its last step too.
    const float dx = e.position.x - down->position.x;
    // By pointer id, so that the drags of several fingers add up in one order.
    auto drag = std::lower_bound(dragX_.begin(), dragX_.end(), e.id,
                                 [](const PointerDrag& d, int id) { return d.id < id; });
    if (drag == dragX_.end() || drag->id != e.id) dragX_.insert(drag, {e.id, dx});
    else drag->pixels += dx;
    if (e.kind == PointerEvent::Kind::Up) pointersDown_.erase(pointersDown_.begin() + (down - pointersDown_.data()));
    else down->position = e.position;
  }
  updateStick(e);
}

void Input::updateStick(const PointerEvent& e) {
  TouchStick& s = stick_;
  // The first touch to land in the zone takes the stick; until it lifts, other pointers are
  // ignored.
  if (e.kind == PointerEvent::Kind::Down && !s.active) {
    const bool inZone = e.position.x >= s.zoneMin.x && e.position.x <= s.zoneMax.x &&
                        e.position.y >= s.zoneMin.y && e.position.y <= s.zoneMax.y;
    if (!touchStickShown() || !inZone) return;
    s.active = true;
    s.pointer = e.id;
    s.origin = s.position = e.position;
    claimPointer(e.id);
  } else if (!s.active || e.id != s.pointer) {
    return;
  }
  s.position = e.position;
  glm::vec2 v = (s.position - s.origin) / s.radius;
  // With a radius of 80, a drag of 40 to the right gives 0.5, and one of 160 is cut from 2 to 1
  // with its direction kept.
  if (float len = glm::length(v); len > 1.0f) v /= len;
  if (e.kind == PointerEvent::Kind::Up) {
    s.active = false;
    s.pointer = -1;
    v = glm::vec2(0.0f);
  }
  s.value = v;
  setAxisSource("Horizontal", "stick", v.x);
  setAxisSource("Vertical", "stick", v.y);
}

float Input::axis(std::string_view name) const {
  auto pair = [this](Key neg1, Key neg2, Key pos1, Key pos2) {
    float v = 0.0f;
    // Opposite keys held together cancel out to 0.
    if (keyHeld(neg1) || keyHeld(neg2)) v -= 1.0f;
    if (keyHeld(pos1) || keyHeld(pos2)) v += 1.0f;
    return v;
  };
  // Keys and drags first, then the virtual sources.
  float value = 0.0f;
  const std::map<std::string, float>* sources = nullptr;
  switch (namedAxis(name)) {
    case 0:
      value = pair(Key::A, Key::Left, Key::D, Key::Right);
      sources = namedSources_[0];
      break;
    case 1:
      value = pair(Key::S, Key::Down, Key::W, Key::Up);
      sources = namedSources_[1];
      break;
    case 2:
      for (const PointerDrag& d : dragX_)
        if (!pointerClaimed(d.id)) value += d.pixels;
      // 30 pixels at the default 0.1 give 3, more than a virtual source, clamped to 1, can reach.
      value *= dragSensitivity_;
      sources = namedSources_[2];
      break;
    default:
      if (auto it = sources_.find(name); it != sources_.end()) sources = &it->second;
  }
  // A source wins only by a strictly larger size: stick -0.5 beats gamepad 0.3, but a held key's
  // full 1 is never replaced, not even by -1.
  if (sources)
    for (const auto& [source, v] : *sources)
      if (std::fabs(v) > std::fabs(value)) value = v;
  return value;
}

}  // namespace platform
