#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "support/AllocationCounter.h"

namespace {

// Bytes from files and arguments reach the terminal through the log: none may steer it.
TEST(Log, ControlBytesAndBytesThatAreNoTextAreEscaped) {
  struct Case {
    std::string text, shown;
  } cases[] = {
      {"plain text, 100% ASCII", "plain text, 100% ASCII"},
      {"\x1b]0;title\x07", "\\x1b]0;title\\x07"},
      {"tab\tnew\nline\r", "tab\\x09new\\x0aline\\x0d"},
      {std::string("nul\0byte", 8), "nul\\x00byte"},
      {"del\x7f", "del\\x7f"},
      {"C1 \xc2\x9b" "31m", "C1 \\xc2\\x9b31m"},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x9a\x97", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x9a\x97"},
      {"lone \xff and cut \xe2\x82", "lone \\xff and cut \\xe2\\x82"},
      {"overlong \xc0\xaf", "overlong \\xc0\\xaf"},
      {"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80"},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::printable(c.text, 100), c.shown) << c.shown;
}

TEST(Log, LongTextIsCutSayingHowLongItWas) {
  EXPECT_EQ(platform::printable(std::string(12, 'a'), 12), std::string(12, 'a'));
  EXPECT_EQ(platform::printable(std::string(13, 'a'), 12), std::string(12, 'a') + "... (13 bytes in all)");
  // Never inside an escape or a character.
  EXPECT_EQ(platform::printable("abc\x1b", 5), "abc... (4 bytes in all)");
  EXPECT_EQ(platform::printable("ab\xe2\x82\xac", 4), "ab... (5 bytes in all)");

  platform::Log log;
  platform::LogCapture logs(log);
  log.error("ads.cfg line 1: \"" + std::string(10 << 20, 'x') + "\x1b[2J\"");
  ASSERT_EQ(logs.lines().size(), 1u);
  const std::string& line = logs.lines()[0].text;
  EXPECT_LE(line.size(), platform::Log::kMaxLineBytes + 40);
  EXPECT_NE(line.find("... (10485782 bytes in all)"), std::string::npos);
  log.info("\x1b[2J");
  EXPECT_EQ(logs.lines()[1].text, "\\x1b[2J");
}

// Sinks that take themselves off, or add one, while a line goes out: every sink that was there
// when the line was written hears it once, a new one only from the next line on, and a short
// line allocates nothing on its way (a log line per frame must not cost the frame).
TEST(Log, SinksComeAndGoWhileALineGoesOutAndAShortLineAllocatesNothing) {
  platform::Log log;
  std::vector<std::string> heard;
  heard.reserve(16);
  int once = 0, added = 0;
  once = log.addSink([&](const platform::LogLine& line) {
    heard.push_back("once:" + line.text);
    log.removeSink(once);
  });
  log.addSink([&](const platform::LogLine& line) {
    heard.push_back("adder:" + line.text);
    if (added == 0) added = log.addSink([&](const platform::LogLine& l) { heard.push_back("added:" + l.text); });
  });
  log.info("a");
  log.info("b");
  EXPECT_EQ(heard, (std::vector<std::string>{"once:a", "adder:a", "adder:b", "added:b"}));

  platform::Log quiet;
  int lines = 0;
  quiet.addSink([&](const platform::LogLine&) { ++lines; });
  quiet.addSink([&](const platform::LogLine&) { ++lines; });
  quiet.info("warm");
  testing_support::AllocationCounter counter;
  quiet.info("Untagged");
  EXPECT_EQ(counter.count(), 0u);
  EXPECT_EQ(lines, 4);
}

}  // namespace
