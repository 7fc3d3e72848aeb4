// The saved-preferences file as the loader reads it. The first byte picks the form: the bytes
// as they are (a file damaged anywhere), or the rest behind a header with the right length and
// checksum, so that the values' own reading is reached too. Whatever decodes must encode again
// and decode to the same values.
#include "FuzzCheck.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/PreferencesFile.h"

using platform::PreferencesFile;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view rest = fuzz::asText(data + 1, size - 1);
  std::string bytes(rest);
  if (data[0] & 1)
    bytes = PreferencesFile::header(PreferencesFile::kVersion, rest.size(), PreferencesFile::crc32(rest)) + bytes;

  platform::PrefMap values;
  const std::string problem = PreferencesFile::decode(bytes, values);
  if (!problem.empty()) {
    FUZZ_CHECK(values.empty());
    return 0;
  }
  for (const auto& [key, value] : values) {
    FUZZ_CHECK(platform::Preferences::validKey(key));
    if (const auto* text = std::get_if<std::string>(&value)) FUZZ_CHECK(platform::Preferences::validString(*text));
  }
  std::string again;
  FUZZ_CHECK(PreferencesFile::encode(values, again).empty());
  platform::PrefMap back;
  FUZZ_CHECK(PreferencesFile::decode(again, back).empty());
  FUZZ_CHECK(back == values);
  return 0;
}
