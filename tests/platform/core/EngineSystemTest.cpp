#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "platform/core/Engine.h"

using platform::Engine;
using platform::EngineSystem;

namespace {

struct Base : EngineSystem {};
struct Derived : Base {};
struct Other : EngineSystem {};
struct Owned : EngineSystem {};
struct OwnedDerived : Owned {};

// What system<T>() must answer: the first of the added systems that is a T.
template <class T>
T* firstOf(const std::vector<EngineSystem*>& added) {
  for (auto* s : added)
    if (auto* t = dynamic_cast<T*>(s)) return t;
  return nullptr;
}

TEST(EngineSystemTest, EveryAnswerIsTheFirstAddedSystemOfItsTypeAsSystemsComeAndGo) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    Engine engine;
    std::mt19937 rng(seed);
    std::vector<std::unique_ptr<EngineSystem>> pool;
    for (int i = 0; i < 3; ++i) {
      pool.push_back(std::make_unique<Base>());
      pool.push_back(std::make_unique<Derived>());
      pool.push_back(std::make_unique<Other>());
    }
    std::vector<EngineSystem*> added;
    for (int step = 0; step < 300; ++step) {
      EngineSystem* s = pool[rng() % pool.size()].get();
      const bool isAdded = std::find(added.begin(), added.end(), s) != added.end();
      if (isAdded) {
        engine.removeSystem(*s);
        std::erase(added, s);
      } else {
        engine.addSystem(*s);
        added.push_back(s);
      }
      // Asked in a random order, so that an answer kept from one type is tried on the others.
      for (int ask = 0; ask < 4; ++ask) {
        switch (rng() % 4) {
          case 0: ASSERT_EQ(engine.system<Base>(), firstOf<Base>(added)) << "seed " << seed << " step " << step; break;
          case 1: ASSERT_EQ(engine.system<Derived>(), firstOf<Derived>(added)) << "seed " << seed << " step " << step; break;
          case 2: ASSERT_EQ(engine.system<Other>(), firstOf<Other>(added)) << "seed " << seed << " step " << step; break;
          default: ASSERT_EQ(engine.system<Owned>(), nullptr); break;
        }
      }
    }
  }
}

TEST(EngineSystemTest, AnOwnedSystemIsMadeOnceAndFoundAlsoAfterItWasTakenOutOfTheRun) {
  Engine engine;
  EXPECT_EQ(engine.system<OwnedDerived>(), nullptr);  // asked before it exists: not kept as missing
  OwnedDerived& made = engine.ensureSystem<OwnedDerived>();
  EXPECT_EQ(engine.system<OwnedDerived>(), &made);
  EXPECT_EQ(&engine.ensureSystem<OwnedDerived>(), &made);
  // A base type finds the owned derived one rather than making a second.
  EXPECT_EQ(&engine.ensureSystem<Owned>(), &made);
  Other other;
  engine.addSystem(other);
  EXPECT_EQ(engine.system<Owned>(), &made);
  engine.removeSystem(made);
  EXPECT_EQ(engine.system<Owned>(), nullptr);
  EXPECT_EQ(engine.system<OwnedDerived>(), nullptr);
  // Owned systems are searched whether or not they still run.
  EXPECT_EQ(&engine.ensureSystem<Owned>(), &made);
  EXPECT_EQ(engine.system<Other>(), &other);
  engine.removeSystem(other);
}

}  // namespace
