/*
 * Flattens the root canvases of live scenes into one list, bottom to top, and uses it to turn
 * pointer and key input into button clicks. Each hit test lays everything out afresh and scans the
 * list backwards, so the topmost catching element decides. beginFrame pairs presses with releases
 * through pressed_, then serves hotkeys. The layout lives in a buffer reused by every call, so
 * code that lays out again while iterating must work on a copy.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace platform {

namespace {

template <class T>
const T* enabledComponent(const GameObject& o) {
  const T* c = o.getComponent<T>();
  return c && c->enabled() ? c : nullptr;
}

// A parent goes in before its children, so children count as lying above it in hit tests. An
// inactive object drops its whole subtree, while one without enabled components is merely left out
// and still passes its placement down.
void walk(GameObject& object, const RectTransform::Placement& parent, std::vector<UiElement>& out) {
  if (!object.activeInHierarchy()) return;
  const RectTransform::Placement here = RectTransform::placeIn(object, parent);
  UiElement e{&object, here.rect, here.unit, enabledComponent<Image>(object),
              enabledComponent<Text>(object), enabledComponent<Button>(object)};
  if (e.image || e.text || e.button) out.push_back(e);
  for (GameObject* child : object.children()) walk(*child, here, out);
}

bool catchesClicks(const UiElement& e) {
  return (e.image && e.image->raycastTarget) || (e.text && e.text->raycastTarget) || e.button;
}

}  // namespace

const std::vector<UiElement>& UiSystem::layout() const {
  // Gathered scene by scene in creation order, so a stable sort on the order alone keeps ties so
  // (an insertion sort: no buffer to allocate, and there are only a few canvases).
  findRootCanvases();
  std::vector<std::pair<int, GameObject*>>& roots = roots_;
  roots.clear();
  // The order is read again for each layout because sortOrder is a plain field, and changing it
  // does not move the structure version that guards the cached canvases.
  for (const RootCanvas& r : rootCanvases_) roots.emplace_back(r.canvas->sortOrder, r.object);
  for (size_t i = 1; i < roots.size(); ++i)
    for (size_t j = i; j > 0 && roots[j].first < roots[j - 1].first; --j) std::swap(roots[j], roots[j - 1]);
  std::vector<UiElement>& out = elements_;
  out.clear();
  // Never used for placing: placeIn gives a root canvas the whole screen whatever its parent
  // placement is.
  const RectTransform::Placement none;
  for (const auto& [order, root] : roots) walk(*root, none, out);
  return out;
}

void UiSystem::findRootCanvases() const {
  // Whether an object holds a root canvas changes only with the structure: a component added,
  // a parent changed, a scene gone live or unloaded, objects destroyed or moved between scenes.
  if (rootsVersion_ == engine_.structureVersion()) return;
  rootsVersion_ = engine_.structureVersion();
  rootCanvases_.clear();
  engine_.scenes().forEachLive([&](Scene& scene) {
    for (const auto& o : scene.objects())
      if (const Canvas* canvas = o->getComponent<Canvas>(); canvas && canvas->isRoot())
        rootCanvases_.push_back({canvas, o.get()});
  });
}

// The topmost catching element settles the result: a plain panel, or a button that is not
// clickable, yields null and still shields what lies beneath. An image on a child object counts
// for the button above it in the hierarchy.
Button* UiSystem::hitTest(glm::vec2 screenPoint) const {
  const auto& elements = layout();
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    if (!it->rect.contains(screenPoint) || !catchesClicks(*it)) continue;
    Button* button = it->object->getComponentInParent<Button>();
    return button && button->clickable() ? button : nullptr;
  }
  return nullptr;
}

bool UiSystem::clickAt(glm::vec2 screenPoint) {
  Button* button = hitTest(screenPoint);
  return button && button->click();
}

// Works by name without a hit test, so a button that is covered or off the screen is clicked as
// well.
bool UiSystem::click(std::string_view objectName) {
  Button* found = nullptr;
  engine_.scenes().forEachLive([&](Scene& scene) {
    for (const auto& o : scene.objects()) {
      if (o->name() != objectName) continue;
      Button* b = o->getComponent<Button>();
      // The first match stays unless it is inactive and a later one is active, so a hidden
      // duplicate does not stand in for a shown button.
      if (b && (!found || (!found->isActiveAndEnabled() && b->isActiveAndEnabled()))) found = b;
    }
  });
  const std::string name(objectName);
  if (!found) {
    engine_.log().info("UI: no button named \"" + name + "\"");
    return false;
  }
  if (!found->isActiveAndEnabled()) {
    engine_.log().info("UI: button \"" + name + "\" is not active");
    return false;
  }
  if (!found->interactable()) {
    engine_.log().info("UI: button \"" + name + "\" is not interactable");
    return false;
  }
  return found->click();
}

// Finds only what the layout lists; with duplicate names the lowest element wins.
std::optional<glm::vec2> UiSystem::centerOf(std::string_view objectName) const {
  for (const UiElement& e : layout())
    if (e.object->name() == objectName) return e.rect.center();
  return std::nullopt;
}

bool UiSystem::isPressed(const Button& button) const {
  return std::any_of(pressed_.begin(), pressed_.end(), [&](const PointerPress& p) { return p.button == &button; });
}

void UiSystem::beginFrame(Engine& engine) {
  Input& input = engine.input();
  for (const PointerEvent& e : input.pointerEvents()) {
    if (e.kind == PointerEvent::Kind::Down) {
      if (input.pointerClaimed(e.id)) continue;
      if (const Button* b = hitTest(e.position)) {
        auto it = std::find_if(pressed_.begin(), pressed_.end(), [&e](const PointerPress& p) { return p.pointer == e.id; });
        // A repeated press of the same pointer overwrites its entry, so each pointer has at most
        // one.
        if (it == pressed_.end()) pressed_.push_back({e.id, b});
        else it->button = b;
        input.claimPointer(e.id);
      }
    } else if (e.kind == PointerEvent::Kind::Up) {
      auto it = std::find_if(pressed_.begin(), pressed_.end(), [&e](const PointerPress& p) { return p.pointer == e.id; });
      if (it == pressed_.end()) continue;
      // Kept only to compare addresses, since the button may have been destroyed after the press.
      // The entry is erased before the click, so isPressed no longer counts this pointer while the
      // handlers run.
      const Button* downOn = it->button;
      pressed_.erase(it);
      // The button is clicked only if it is still there under the finger.
      if (Button* b = hitTest(e.position); b && b == downOn) b->click();
    }
  }
  if (input.anyKeyPressed()) clickHotkeys(input);
}

void UiSystem::clickHotkeys(const Input& input) {
  std::vector<UiElement>& elements = hotkeyElements_;
  elements = layout();  // a copy: hitTest and the clicks lay out again
  KeySet used;
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    Button* button = it->object->getComponent<Button>();
    if (!button || !button->hotkey || !input.keyPressed(*button->hotkey)) continue;
    if (used.contains(*button->hotkey)) continue;
    // Marked before the hit test, so a key is spent on the topmost element bound to it whether or
    // not the click goes through.
    used.insert(*button->hotkey);
    // The centre stands in for a pointer: if a dialog covers it, the hit test returns something
    // else and nothing is clicked. The fresh layout also takes in what earlier clicks in this loop
    // changed.
    if (hitTest(it->rect.center()) == button) button->click();
  }
}

}  // namespace platform
