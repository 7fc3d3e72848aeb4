/*
 * Checks the preferences file format on bytes alone, with no disk. encode and decode return an
 * empty string on success and a description of the problem otherwise, and on failure they leave
 * the output empty. The tests take values there and back, then go through what each side must
 * refuse; withHeader puts a correct size and checksum on bad contents, so that decode has to look
 * past them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "platform/storage/PreferencesFile.h"

using platform::PreferencesFile;
using platform::PrefMap;

namespace {

/// A file with a correct header around any payload, as a careless writer could make one.
std::string withHeader(const std::string& payload, int version = PreferencesFile::kVersion) {
  return PreferencesFile::header(version, payload.size(), PreferencesFile::crc32(payload)) + payload;
}

TEST(PreferencesFile, EveryValueTheStoreHoldsComesBackUnchanged) {
  // The strings hold UTF-8 sequences of two, three and four bytes, and the long value has 4096
  // characters, the most a string may have.
  const PrefMap values = {
      {"cash", std::numeric_limits<int32_t>::max()},
      {"debt", std::numeric_limits<int32_t>::min()},
      {"zero", 0},
      {"car0", 1},
      {"empty", std::string()},
      {"steeringmode", std::string("wheel")},
      {"quotes \" and \\ backslash", std::string("tab\there \"quoted\" \\ {\"json\":1}")},
      {"~ key with spaces ~", std::string("caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x9a\x97")},
      {"long", std::string(4096, 'x')},
  };
  std::string bytes;
  ASSERT_EQ(PreferencesFile::encode(values, bytes), "");
  EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](unsigned char c) {
    return (c >= 0x20 && c < 0x7f) || c == '\n';
  })) << "the file is printable ASCII";
  PrefMap back;
  EXPECT_EQ(PreferencesFile::decode(bytes, back), "");
  EXPECT_EQ(back, values);
}

TEST(PreferencesFile, CrcIsTheStandardOne) {
  // The check value of CRC-32/ISO-HDLC, the one zlib and PNG use.
  EXPECT_EQ(PreferencesFile::crc32("123456789"), 0xcbf43926u);
}

TEST(PreferencesFile, KeysAndValuesItCannotHoldAreRefusedWhole) {
  // The maps also hold a good "cash", so an encoder that dropped just the bad entry would still
  // return bytes and fail the test.
  const PrefMap cases[] = {
      {{"cash", 5}, {"", 1}},
      {{"cash", 5}, {"bad\nkey", 1}},
      {{"cash", 5}, {std::string(129, 'k'), 1}},
      {{"cash", 5}, {"name", std::string("\xff\xfe")}},
      {{"cash", 5}, {"name", std::string("bell\a")}},
      {{"cash", 5}, {"name", std::string(4097, 'x')}},
  };
  for (const auto& values : cases) {
    std::string bytes = "left over";
    EXPECT_NE(PreferencesFile::encode(values, bytes), "");
    EXPECT_EQ(bytes, "") << "nothing half made";
  }
}

TEST(PreferencesFile, FilesWithAGoodChecksumButContentsTheGameCannotUseAreDamaged) {
  const std::string cases[] = {
      withHeader("{\"cash\":1000}\n", 2),
      withHeader("{\"cash\":1000}\n", 0),
      withHeader("{\"cash\":1.5}\n"),
      withHeader("{\"cash\":true}\n"),
      withHeader("{\"cash\":null}\n"),
      withHeader("{\"cash\":[1]}\n"),
      withHeader("{\"cash\":{\"a\":1}}\n"),
      withHeader("{\"cash\":2147483648}\n"),
      withHeader("{\"cash\":-2147483649}\n"),
      withHeader("{\"cash\":18446744073709551615}\n"),
      withHeader("{\"\":1}\n"),
      withHeader("{\"bad\\u0001key\":1}\n"),
      withHeader("{\"name\":\"\\ud800\"}\n"),
      withHeader("{\"name\":\"\\u0007\"}\n"),
      withHeader("[1,2]\n"),
      withHeader("{\"cash\":1000\n"),
      withHeader(""),
  };
  for (const auto& bytes : cases) {
    PrefMap values = {{"stale", 1}};
    EXPECT_NE(PreferencesFile::decode(bytes, values), "") << bytes;
    EXPECT_TRUE(values.empty()) << bytes;
  }
}

// The expected text spells out version 1, so raising kVersion means changing it here.
TEST(PreferencesFile, AWrongVersionIsNamedInTheProblem) {
  PrefMap values;
  EXPECT_EQ(PreferencesFile::decode(withHeader("{}\n", 7), values),
            "it is format version 7; this game reads version 1");
}

}  // namespace
