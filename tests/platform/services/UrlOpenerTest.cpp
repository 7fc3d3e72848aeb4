/*
 * Checks which addresses the URL openers accept, and what an accepted one turns into. One table of
 * addresses feeds the first two tests: one runs it through the recording opener and urlRefusal,
 * the other through the system opener with a small shell script as the browser program. Sharing
 * the table holds all three to the same rules, so a new row is tried against each of them. The
 * last test covers an opener program that does not exist.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/Log.h"
#include "platform/services/RecordingUrlOpener.h"
#include "platform/services/SystemUrlOpener.h"

using platform::urlRefusal;

namespace {

// The prefix is 20 characters long, so 20 + 2028 gives exactly 2048, the longest address accepted;
// the table adds one more character to get 2049, which is refused.
const std::string kLong = "https://example.org/" + std::string(2048 - 20, 'a');

struct UrlCase {
  const char* title;
  std::string url;
  bool accepted;
};

// The NUL row states its length, 20 for the address plus NUL and x, because a string built without
// it would end at the NUL and become a plain accepted address.
const UrlCase kCases[] = {
    {"https", "https://example.org/app?id=com.motorcade&hl=en#top", true},
    {"http", "http://example.org", true},
    {"scheme in capitals", "HTTPS://example.org/", true},
    {"percent-encoded space", "https://example.org/a%20b", true},
    {"2048 characters", kLong, true},
    {"2049 characters", kLong + "a", false},
    {"file", "file:///etc/passwd", false},
    {"smb", "smb://host/share", false},
    {"javascript", "javascript:alert(1)", false},
    {"data", "data:text/html,<b>x</b>", false},
    {"leading dash", "--help", false},
    {"leading dash before http", "-https://example.org", false},
    {"newline", "https://example.org/\nrm", false},
    {"tab", "https://example.org/\tx", false},
    {"NUL", std::string("https://example.org/\0x", 22), false},
    {"DEL", "https://example.org/\x7f", false},
    {"space", "https://example.org/a b", false},
    {"semicolon", "https://example.org/;reboot", false},
    {"dollar", "https://example.org/$HOME", false},
    {"parentheses", "https://example.org/(x)", false},
    {"backtick", "https://example.org/`id`", false},
    {"pipe", "https://example.org/|id", false},
    {"query with ampersand", "https://example.org/?a=1&b=2", true},
    {"quote", "https://example.org/'x", false},
    {"less than", "https://example.org/<x", false},
    {"greater than", "https://example.org/>x", false},
    {"backslash", "https://example.org/\\x", false},
    {"double quote", "https://example.org/\"x", false},
    {"opening brace", "https://example.org/{x", false},
    {"closing brace", "https://example.org/}x", false},
    {"no host", "https://", false},
    {"no host before the path", "https:///x", false},
    {"no host before the query", "https://?x", false},
    {"no host before the fragment", "http://#x", false},
    {"no scheme", "example.org", false},
    {"empty", "", false},
};

std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

TEST(UrlOpenerTest, OnlyPlainWebAddressesPass) {
  for (const auto& c : kCases) {
    platform::RecordingUrlOpener opener;
    EXPECT_EQ(opener.open(c.url), c.accepted) << c.title;
    EXPECT_EQ(opener.opened.size(), c.accepted ? 1u : 0u) << c.title;
    // An empty reason from urlRefusal means accepted, so it has to be empty for exactly the rows
    // that open() takes.
    EXPECT_EQ(urlRefusal(c.url).empty(), c.accepted) << c.title;
  }
}

// The system opener starts a stand-in for xdg-open that writes down its arguments, so the test
// sees exactly what a browser opener would get.
TEST(UrlOpenerTest, SystemOpenerPassesTheAddressAsOneArgumentByteForByte) {
  const auto dir = std::filesystem::temp_directory_path() / ("motorcade-url-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto script = dir / "opener";
  const auto out = dir / "args";
  {
    std::ofstream s(script);
    // The script writes the argument count, a newline, then its first argument with nothing after
    // it. An address split in two would give 2 on the first line, and a changed byte would show in
    // the rest.
    s << "#!/bin/sh\nprintf '%s\\n' \"$#\" > '" << out.string() << "'\nprintf '%s' \"$1\" >> '" << out.string()
      << "'\n";
  }
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  platform::Log log;
  platform::LogCapture logs(log);
  platform::SystemUrlOpener opener(log, script.string());
  for (const auto& c : kCases) {
    // An output file left by the previous accepted address would make a refused one look as if it
    // had been started.
    std::filesystem::remove(out);
    EXPECT_EQ(opener.open(c.url), c.accepted) << c.title;
    // The script runs in another process, so its output can be read only after it has ended.
    opener.waitForChildren();
    if (c.accepted) {
      EXPECT_EQ(readFile(out), "1\n" + c.url) << c.title;
    } else {
      EXPECT_FALSE(std::filesystem::exists(out)) << c.title;
    }
  }
  // One line per refusal, with the reason and never the address.
  const auto refused = std::count_if(std::begin(kCases), std::end(kCases), [](const UrlCase& c) { return !c.accepted; });
  ASSERT_EQ(logs.lines().size(), size_t(refused));
  for (const auto& line : logs.texts()) {
    EXPECT_EQ(line.rfind("Refused to open an address: ", 0), 0u) << line;
    EXPECT_EQ(line.find("example.org"), std::string::npos) << line;
  }
  std::filesystem::remove_all(dir);
}

TEST(UrlOpenerTest, MissingOpenerProgramIsLoggedNotFatal) {
  platform::Log log;
  platform::LogCapture logs(log);
  platform::SystemUrlOpener opener(log, "motorcade-no-such-opener");
  EXPECT_FALSE(opener.open("https://example.org"));
  ASSERT_EQ(logs.lines().size(), 1u);
  EXPECT_NE(logs.lines()[0].text.find("Could not start the browser opener"), std::string::npos);
}
