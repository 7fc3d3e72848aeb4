#include <gtest/gtest.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/storage/Preferences.h"

using namespace std::string_literals;

using platform::MemoryPreferencesBackend;
using platform::Preferences;

namespace {

struct FailingStore {
  FailingStore() {
    auto owned = std::make_unique<MemoryPreferencesBackend>();
    backend = owned.get();
    backend->setFailSaves(true);
    prefs = std::make_unique<Preferences>(std::move(owned), log);
  }
  platform::Log log;
  MemoryPreferencesBackend* backend = nullptr;
  std::unique_ptr<Preferences> prefs;
};

TEST(Preferences, AFailedSaveIsTriedAgainAtTheNextFlushAndAtTheFrameOfTheNextWrite) {
  FailingStore store;
  store.prefs->setInt("cash", 1000);
  EXPECT_FALSE(store.prefs->flush());
  EXPECT_FALSE(store.prefs->flush());
  EXPECT_EQ(store.backend->saves(), 2);

  store.prefs->setInt("cash", 1500);
  store.prefs->flushIfDirty();
  EXPECT_EQ(store.backend->saves(), 3);
  EXPECT_TRUE(store.prefs->dirty());

  store.backend->setFailSaves(false);
  EXPECT_TRUE(store.prefs->flush());
  EXPECT_FALSE(store.prefs->dirty());
  EXPECT_EQ(std::get<int32_t>(store.backend->stored().at("cash")), 1500);
}

TEST(Preferences, WithNoNewWriteTheFramesRetryAtAWaitThatDoublesUpToItsCap) {
  FailingStore store;
  store.prefs->setInt("cash", 1000);
  std::vector<int> attemptFrames;
  for (int frame = 0; frame < 8 * Preferences::kMaxRetryFrames; ++frame) {
    const int before = store.backend->saves();
    store.prefs->flushIfDirty();
    if (store.backend->saves() > before) attemptFrames.push_back(frame);
  }
  ASSERT_GE(attemptFrames.size(), 3u);
  EXPECT_EQ(attemptFrames[0], 0) << "the frame of the write saves at once";
  int expectedGap = Preferences::kFirstRetryFrames + 1;
  for (size_t i = 1; i < attemptFrames.size(); ++i) {
    EXPECT_EQ(attemptFrames[i] - attemptFrames[i - 1], expectedGap) << "attempt " << i;
    expectedGap = std::min(2 * (expectedGap - 1), Preferences::kMaxRetryFrames) + 1;
  }

  store.backend->setFailSaves(false);
  for (int frame = 0; frame <= Preferences::kMaxRetryFrames && store.prefs->dirty(); ++frame)
    store.prefs->flushIfDirty();
  EXPECT_FALSE(store.prefs->dirty()) << "saved by itself once saving works again";
  EXPECT_EQ(std::get<int32_t>(store.backend->stored().at("cash")), 1000);
}

TEST(Preferences, KeysAndStringsTheStoreCannotHoldAreRefusedWithALogLine) {
  platform::Log log;
  platform::LogCapture logs(log);
  auto owned = std::make_unique<MemoryPreferencesBackend>();
  auto* backend = owned.get();
  Preferences prefs(std::move(owned), log);
  const std::string badKeys[] = {"", std::string(129, 'k'), "new\nline", "caf\xc3\xa9"};
  for (const auto& key : badKeys) EXPECT_FALSE(prefs.setInt(key, 1));
  const std::string badStrings[] = {std::string(4097, 's'), "\xc3", "\xed\xa0\x80", "nul\0"s};
  for (const auto& value : badStrings) EXPECT_FALSE(prefs.setString("name", value));
  EXPECT_EQ(logs.lines().size(), std::size(badKeys) + std::size(badStrings));
  EXPECT_FALSE(prefs.dirty());
  EXPECT_TRUE(prefs.flush());
  EXPECT_TRUE(backend->stored().empty());
}

}  // namespace
