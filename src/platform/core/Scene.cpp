#include "platform/core/Scene.h"

#include <algorithm>
#include <cassert>

#include "platform/core/Engine.h"

namespace platform {

Scene::Scene(std::string name, Engine& engine) : name_(std::move(name)), engine_(engine) {}

Scene::~Scene() { unload(); }

Time& Scene::time() const { return engine_.time(); }
Log& Scene::log() const { return engine_.log(); }
SceneManager& Scene::scenes() const { return engine_.scenes(); }
Preferences& Scene::prefs() const { return engine_.prefs(); }
Input& Scene::input() const { return engine_.input(); }
Services& Scene::services() const { return engine_.services(); }
Screen& Scene::screen() const { return engine_.screen(); }

GameObject& Scene::createObject(std::string name, GameObject* parent) {
  assert((parent == nullptr || &parent->scene() == this) && "parent belongs to another scene");
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject& object = *objects_.back();
  numberObject(object);
  namesChanged();
  if (parent) object.setParent(parent, false);
  object.refreshActive();
  return object;
}

GameObject* Scene::find(std::string_view name) const {
  for (auto& o : objects_)
    if (o->name() == name) return o.get();
  return nullptr;
}

std::vector<GameObject*> Scene::findWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (o->compareTag(tag)) out.push_back(o.get());
  return out;
}

void Scene::destroy(GameObject& object) {
  assert(&object.scene() == this);
  object.markDestroyPending();
  destroyPending_ = true;
}

void Scene::goLive() {
  if (live_) return;
  live_ = true;
  engine_.structureChanged();  // what a walk of the live scenes finds now includes this one
  // Roots in creation order; refreshActive walks each subtree.
  for (size_t i = 0; i < objects_.size(); ++i)
    if (objects_[i]->parent() == nullptr) objects_[i]->refreshActive();
}

bool Scene::runPendingStarts(std::chrono::steady_clock::time_point until) {
  constexpr size_t kStartsBetweenClockReads = 16;  // a start is mostly far quicker than the clock
  const bool timed = until != std::chrono::steady_clock::time_point::max();
  // Starts of a good share of the scene (all of it as it goes live) are listed in one pass over
  // the objects afterwards: one by one, most would go into the middle of the lists (a later
  // object's children start before it). Not while a walk stopped on time holds its place.
  const size_t toStart = pendingStarts_.size() - startsRun_;
  const bool together = toStart >= kStartsListedTogether && toStart * 8 >= objects_.size() &&
                        physicsStepHooks_.walking == HookList::kNotWalking &&
                        frameHooks_.walking == HookList::kNotWalking && lateFrameHooks_.walking == HookList::kNotWalking;
  size_t listedTogether = 0;
  // A start may activate more components; they start in this same pass.
  while (startsRun_ < pendingStarts_.size()) {
    Component& c = *pendingStarts_[startsRun_++];
    c.runStart();
    if (c.started_ && !c.listed_) {
      if (together) {
        c.listed_ = true;  // what its lists hold is settled by relistAll below
        ++listedTogether;
      } else {
        listHooks(c);
      }
    }
    if (timed && startsRun_ % kStartsBetweenClockReads == 0 && startsRun_ < pendingStarts_.size() &&
        std::chrono::steady_clock::now() >= until) {
      if (together) relistAll(listedTogether);
      return false;
    }
  }
  if (together) relistAll(listedTogether);
  pendingStarts_.clear();
  startsRun_ = 0;
  return true;
}

template <class Pred>
void Scene::dropPendingStarts(Pred dropped) {
  // Those already run in a pass under way are counted out of its place too.
  startsRun_ -= size_t(std::count_if(pendingStarts_.begin(), pendingStarts_.begin() + ptrdiff_t(startsRun_), dropped));
  std::erase_if(pendingStarts_, dropped);
}

uint64_t Scene::placeOf(const Component& component) {
  const uint64_t order = component.gameObject().order_;
  assert(order < (uint64_t(1) << (64 - HookList::kIndexBits)) && component.index_ < (1u << HookList::kIndexBits));
  return order << HookList::kIndexBits | component.index_;
}

void Scene::HookList::insert(uint64_t place, Component& component) {
  // Nearly always the last so far (objects start in creation order); else in its place.
  auto at = entries.end();
  if (!entries.empty() && place < entries.back().place) at = from(place);
  const size_t pos = size_t(at - entries.begin());
  entries.insert(at, {place, &component});
  // Placed before the one being called: the walk goes on from the same component.
  if (walking != kNotWalking && pos <= walking) ++walking;
}

void Scene::HookList::remove(uint64_t place, const Component& component) {
  // An emptied entry of the same component may stand at the same place until the sweep.
  for (auto at = from(place); at != entries.end() && at->place == place; ++at) {
    if (at->component != &component) continue;
    at->component = nullptr;
    holes = true;
    return;
  }
}

template <class Each>
void Scene::forEachHookList(uint8_t hooks, Each each) {
  if (hooks & Component::kPhysicsStepHook) each(physicsStepHooks_);
  if (hooks & Component::kFrameHook) each(frameHooks_);
  if (hooks & Component::kLateFrameHook) each(lateFrameHooks_);
}

void Scene::listHooks(Component& component) {
  component.listed_ = true;
  const uint64_t place = placeOf(component);
  forEachHookList(uint8_t(~(component.missingHooks_ | component.idleHooks_)),
                  [&](HookList& list) { list.insert(place, component); });
}

void Scene::relistAll(size_t added) {
  for (HookList* list : {&physicsStepHooks_, &frameHooks_, &lateFrameHooks_}) {
    list->entries.reserve(list->entries.size() + added);  // no list grows by more
    list->entries.clear();
    list->holes = false;
  }
  // Objects stand in creation order and components in their order on the object: each list
  // comes out in its order, as one built by listHooks and swept.
  for (const auto& o : objects_)
    for (size_t i = 0; i < o->componentCount(); ++i) {
      Component& c = o->componentAt(i);
      if (!c.listed_) continue;
      const uint64_t place = placeOf(c);
      forEachHookList(uint8_t(~(c.missingHooks_ | c.idleHooks_)), [&](HookList& list) { list.entries.push_back({place, &c}); });
    }
}

void Scene::unlistHooks(Component& component) {
  if (!component.listed_) return;
  component.listed_ = false;
  const uint64_t place = placeOf(component);
  forEachHookList(kAllHooks, [&](HookList& list) { list.remove(place, component); });
}

void Scene::unlistIdleHooks(Component& component, uint8_t hooks) {
  if (!component.listed_) return;
  const uint64_t place = placeOf(component);
  forEachHookList(hooks, [&](HookList& list) { list.remove(place, component); });
}

void Scene::relistWokenHooks(Component& component, uint8_t hooks) {
  if (!component.listed_) return;
  const uint64_t place = placeOf(component);
  forEachHookList(uint8_t(hooks & ~component.missingHooks_), [&](HookList& list) { list.insert(place, component); });
}

void Scene::sweep(HookList& list) {
  if (!list.holes) return;
  std::erase_if(list.entries, [](const HookList::Entry& e) { return e.component == nullptr; });
  list.holes = false;
}

template <class Hook>
bool Scene::visit(HookList& list, uint8_t hookBit, Hook hook, std::chrono::steady_clock::time_point until) {
  constexpr size_t kIdleCallsBetweenClockReads = 64;  // a call finding no hook costs next to nothing
  const bool timed = until != std::chrono::steady_clock::time_point::max();
  size_t idleCalls = 0;
  // A walk stopped on time goes on from its place, its holes still unswept.
  if (list.walking == HookList::kNotWalking) {
    sweep(list);
    list.walking = 0;
  }
  // Index loop, re-read after each call: a hook may start objects of other scenes or move them.
  for (; list.walking < list.entries.size(); ++list.walking) {
    Component* c = list.entries[list.walking].component;
    // Only started components are listed.
    if (!c || !c->live_) continue;
    assert(c->started_);
    const GameObject& o = c->gameObject();
    if (!o.activeInHierarchy() || o.destroyPending()) continue;
    hook(*c);
    const bool missing = (c->missingHooks_ & hookBit) != 0;
    if (missing) {
      list.entries[list.walking].component = nullptr;
      list.holes = true;
    }
    if (timed && (!missing || ++idleCalls % kIdleCallsBetweenClockReads == 0) &&
        list.walking + 1 < list.entries.size() && std::chrono::steady_clock::now() >= until) {
      ++list.walking;
      return false;
    }
  }
  list.walking = HookList::kNotWalking;
  sweep(list);
  return true;
}

bool Scene::physicsStep(std::chrono::steady_clock::time_point until) {
  if (!visit(physicsStepHooks_, Component::kPhysicsStepHook, [](Component& c) { c.onPhysicsStep(); }, until))
    return false;
  stepped_ = true;
  return true;
}

bool Scene::frame(std::chrono::steady_clock::time_point until) {
  return visit(frameHooks_, Component::kFrameHook, [](Component& c) { c.onFrame(); }, until);
}

bool Scene::lateFrame(std::chrono::steady_clock::time_point until) {
  return visit(lateFrameHooks_, Component::kLateFrameHook, [](Component& c) { c.onLateFrame(); }, until);
}

void Scene::collectSubtree(GameObject& root, std::vector<GameObject*>& out) const {
  out.push_back(&root);
  for (auto* c : root.children()) collectSubtree(*c, out);
}

void Scene::runDestroyHooks(bool everything) {
  // Passes until one runs no hook: onDisable and onDestroy may destroy more objects, hang objects
  // under doomed ones, or add components to them, and all of those go with this pass too.
  for (bool again = true; again;) {
    again = false;
    for (size_t i = 0; i < objects_.size(); ++i) {
      GameObject& o = *objects_[i];
      if (!o.destroyPending()) {
        const GameObject* p = o.parent();
        while (p && !p->destroyPending()) p = p->parent();
        if (!everything && !p) continue;
        o.destroyPending_ = true;
      }
      again = o.destroyComponents() || again;
    }
  }
}

void Scene::applyDestroys() {
  if (!destroyPending_) return;
  // Hooks first, for every doomed object, then free them; onDestroy may still read its peers.
  runDestroyHooks(false);
  destroyPending_ = false;
  for (auto& o : objects_) {
    if (!o->destroyPending()) continue;
    if (o->parent() && !o->parent()->destroyPending()) std::erase(o->parent_->children_, o.get());
  }
  dropPendingStarts([](Component* c) { return c->gameObject().destroyPending(); });
  for (HookList* list : {&physicsStepHooks_, &frameHooks_, &lateFrameHooks_}) {
    std::erase_if(list->entries, [](const HookList::Entry& e) {
      return e.component == nullptr || e.component->gameObject().destroyPending();
    });
    list->holes = false;
  }
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->destroyPending(); });
  namesChanged();
  engine_.structureChanged();
}

void Scene::unload() {
  runDestroyHooks(true);
  pendingStarts_.clear();
  startsRun_ = 0;
  for (HookList* list : {&physicsStepHooks_, &frameHooks_, &lateFrameHooks_}) {
    list->entries.clear();
    list->holes = false;
    list->walking = HookList::kNotWalking;
  }
  live_ = false;
  stepped_ = false;
  objects_.clear();
  namesChanged();
  engine_.structureChanged();
}

std::vector<std::unique_ptr<GameObject>> Scene::releaseSubtree(GameObject& root) {
  assert(root.parent() == nullptr && "only a root object can change scenes");
  std::vector<GameObject*> subtree;
  collectSubtree(root, subtree);
  auto inSubtree = [&](const GameObject* o) {
    return std::find(subtree.begin(), subtree.end(), o) != subtree.end();
  };
  std::vector<std::unique_ptr<GameObject>> moved;
  for (auto& o : objects_) {
    if (!inSubtree(o.get())) continue;
    for (size_t i = 0; i < o->componentCount(); ++i) unlistHooks(o->componentAt(i));
    moved.push_back(std::move(o));
  }
  std::erase(objects_, nullptr);
  namesChanged();
  dropPendingStarts([&](Component* c) { return inSubtree(&c->gameObject()); });
  engine_.structureChanged();
  return moved;
}

void Scene::adopt(std::vector<std::unique_ptr<GameObject>> subtree) {
  std::vector<GameObject*> roots;
  for (auto& object : subtree) {
    object->scene_ = this;
    GameObject& o = *object;
    objects_.push_back(std::move(object));
    numberObject(o);
    if (!o.parent()) roots.push_back(&o);
    for (size_t i = 0; i < o.componentCount(); ++i) {
      Component& c = o.componentAt(i);
      if (c.live_ && !c.started_) queueStart(c);
      if (c.started_) listHooks(c);
    }
  }
  namesChanged();
  engine_.structureChanged();
  for (GameObject* root : roots) root->refreshActive();
}

}  // namespace platform
