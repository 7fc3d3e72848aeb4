/*
 * Checks the order in which the data folder is picked: the command line, then an absolute
 * XDG_DATA_HOME, then an absolute HOME, and an empty result when none serves.
 */
#include <gtest/gtest.h>

#include "platform/storage/DataFolder.h"

namespace {

TEST(DataFolder, TheCommandLineThenXdgDataHomeThenHome) {
  // The override is used as given, relative or not, and without the motorcade part added to the
  // others.
  struct Case {
    const char* override;
    const char* xdg;
    const char* home;
    const char* expected;
  } cases[] = {
      {"saves", "/xdg", "/home/p", "saves"},
      {"", "/xdg", "/home/p", "/xdg/motorcade"},
      {"", "", "/home/p", "/home/p/.local/share/motorcade"},
      {"", "relative/xdg", "/home/p", "/home/p/.local/share/motorcade"},
      {"", nullptr, "/home/p", "/home/p/.local/share/motorcade"},
      {"", nullptr, nullptr, ""},
      {"", nullptr, "relative", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::dataFolder(c.override, c.xdg, c.home), c.expected)
        << (c.xdg ? c.xdg : "(no XDG_DATA_HOME)") << ", " << (c.home ? c.home : "(no HOME)");
}

}  // namespace
