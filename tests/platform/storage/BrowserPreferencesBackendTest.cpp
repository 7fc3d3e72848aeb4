/*
 * Checks that the text form of the browser preferences gives back the same values and types, and
 * that a bad text is refused with an empty map.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/storage/BrowserPreferencesBackend.h"

using platform::BrowserPreferencesBackend;
using platform::PrefMap;

TEST(BrowserPreferencesBackendTest, IntegersAndStringsSurviveTheTextForm) {
  const PrefMap values = {{"cash", int32_t(-2147483647 - 1)}, {"unlocklevel", int32_t(4)}, {"car1", std::string("1")},
                          {"name", std::string("quote \" and \xC3\xA9")}};
  platform::Log log;
  std::string text;
  ASSERT_TRUE(BrowserPreferencesBackend::encode(values, text, log));
  PrefMap back;
  ASSERT_TRUE(BrowserPreferencesBackend::decode(text, back));
  EXPECT_EQ(back, values);
}

TEST(BrowserPreferencesBackendTest, ADamagedTextGivesNothingRatherThanHalf) {
  // 4294967296 is 2^32, which cut to 32 bits would be 0. In the sixth text the integers are good
  // and the strings are not, so the good half must go too.
  for (const char* text : {"", "{", "[1,2]", R"({"ints":{"cash":"ten"}})", R"({"ints":{"cash":4294967296}})",
                           R"({"ints":{"a":1},"strings":{"b":2}})", R"({"ints":[1]})"}) {
    PrefMap out = {{"left", int32_t(1)}};
    EXPECT_FALSE(BrowserPreferencesBackend::decode(text, out)) << text;
    EXPECT_TRUE(out.empty()) << text;
  }
}
