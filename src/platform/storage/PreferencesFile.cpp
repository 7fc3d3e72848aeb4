/*
 * Turns a preference map into the bytes of a file and back, without touching a file itself.
 * encode() checks each entry by the rules of Preferences, writes the JSON and puts a header
 * computed from it in front. decode() works from the outside in: magic, header, length, checksum
 * and only then the JSON, so the parser sees only bytes whose checksum matched. Both return an
 * empty string for success and a description of the problem otherwise.
 */
#include "platform/storage/PreferencesFile.h"

#include <array>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/storage/Preferences.h"

namespace platform {

namespace {

// Kept here rather than taken from zlib so that the format builds for the web as well.
constexpr std::array<uint32_t, 256> makeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    // Eight shifts work one byte through the CRC, lowest bit first. For i = 128 seven plain shifts
    // leave 1, and the eighth gives 0xedb88320.
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}
constexpr std::array<uint32_t, 256> kCrcTable = makeCrcTable();

// Sizes the buffer in header() and limits how far decode() looks for the newline. A version 1
// header needs at most 54 bytes, 21 of them the magic.
constexpr size_t kMaxHeaderBytes = 96;

std::string jsonQuoted(std::string_view text) { return nlohmann::json(std::string(text)).dump(-1, ' ', true); }

std::string badKey(const std::string& key) {
  return "the key " + jsonQuoted(key) + " is not 1 to 128 printable ASCII characters";
}

bool parseNumber(std::string_view text, unsigned long long& out, int base) {
  // Sixteen digits cannot overflow 64 bits, even in hex, so the loop needs no check. Signs, spaces
  // and uppercase hex digits are refused.
  if (text.empty() || text.size() > 16) return false;
  out = 0;
  for (char c : text) {
    const int digit = (c >= '0' && c <= '9') ? c - '0' : (base == 16 && c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
    if (digit < 0) return false;
    out = out * unsigned(base) + unsigned(digit);
  }
  return true;
}

std::string checkValue(const std::string& key, const nlohmann::json& value, PrefMap& out) {
  if (!Preferences::validKey(key)) return badKey(key);
  if (value.is_number_integer()) {
    // Either signedness may hold the number; compare both ways to stay within 32 bits.
    const bool fits = value.is_number_unsigned()
                          ? value.get<uint64_t>() <= uint64_t(std::numeric_limits<int32_t>::max())
                          : value.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                                value.get<int64_t>() <= std::numeric_limits<int32_t>::max();
    if (!fits) return "the value of " + jsonQuoted(key) + " does not fit a 32-bit integer";
    out[key] = int32_t(value.get<int64_t>());
    return "";
  }
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    if (!Preferences::validString(text)) return "the string of " + jsonQuoted(key) + " is not text the game can hold";
    out[key] = text;
    return "";
  }
  // A number such as 1.5 ends here too, as is_number_integer() is false for it.
  return "the value of " + jsonQuoted(key) + " is " + value.type_name() + ", not an integer or a string";
}

std::string decodeValues(std::string_view payload, PrefMap& out) {
  // The last argument turns exceptions off; bad JSON comes back as a discarded value instead.
  const auto json = nlohmann::json::parse(payload.begin(), payload.end(), nullptr, false);
  if (json.is_discarded()) return "the values are not valid JSON";
  if (!json.is_object()) return "the values are not a JSON object";
  // Stops at the first bad entry with the earlier ones already in `out`; decode() clears them.
  for (const auto& [key, value] : json.items())
    if (auto error = checkValue(key, value, out); !error.empty()) return error;
  return "";
}

}  // namespace

uint32_t PreferencesFile::crc32(std::string_view bytes) {
  uint32_t c = 0xffffffffu;
  // The low byte of the running value picks the table entry. Empty input skips the loop, and the
  // two inversions cancel to 0.
  for (unsigned char b : bytes) c = kCrcTable[(c ^ b) & 0xff] ^ (c >> 8);
  return c ^ 0xffffffffu;
}

std::string PreferencesFile::header(int version, size_t length, uint32_t crc) {
  char text[kMaxHeaderBytes];
  std::snprintf(text, sizeof text, " %d %zu %08x\n", version, length, unsigned(crc));
  return std::string(kMagic) + text;
}

std::string PreferencesFile::encode(const PrefMap& values, std::string& out) {
  out.clear();
  nlohmann::json json = nlohmann::json::object();
  for (const auto& entry : values) {
    const std::string& key = entry.first;
    const PrefValue& value = entry.second;
    if (!Preferences::validKey(key)) return badKey(key);
    if (auto* text = std::get_if<std::string>(&value); text && !Preferences::validString(*text))
      return "the string of " + jsonQuoted(key) + " is not valid UTF-8 text of at most 4096 bytes";
    std::visit([&](const auto& v) { json[key] = v; }, value);
  }
  // The newline belongs to the payload, so length and checksum cover it:
  // {"cash":1000,"steeringmode":"wheel"} is 36 characters and its header says 37. The `true`
  // escapes non-ASCII text.
  const std::string payload = json.dump(-1, ' ', true) + "\n";
  std::string bytes = header(kVersion, payload.size(), crc32(payload)) + payload;
  // The same limit applies when the file is read, so a save that could not be loaded again is
  // refused here, with `out` still empty.
  if (bytes.size() > kMaxBytes) return "the values would take more than 16 MiB";
  out = std::move(bytes);
  return "";
}

std::string PreferencesFile::decode(std::string_view bytes, PrefMap& out) {
  out.clear();
  if (bytes.empty()) return "the file is empty";
  if (bytes.find_first_not_of('\0') == std::string_view::npos) return "the file holds only zero bytes";
  if (bytes.substr(0, kMagic.size() + 1) != std::string(kMagic) + " ")
    return "it does not start with \"" + std::string(kMagic) + "\"";
  const size_t end = bytes.substr(0, kMaxHeaderBytes).find('\n');
  if (end == std::string_view::npos) return "its header line is cut short or garbled";

  // The header is read field by field and must be exactly what this game would write.
  const std::string_view line = bytes.substr(kMagic.size() + 1, end - kMagic.size() - 1);
  // For "1 37 8ba0ce9c" s1 is 1 and s2 is 4. If there is no first space, the second search starts
  // at npos and finds nothing either.
  const size_t s1 = line.find(' '), s2 = line.find(' ', s1 == line.npos ? s1 : s1 + 1);
  unsigned long long version = 0, length = 0, crc = 0;
  if (s1 == line.npos || !parseNumber(line.substr(0, s1), version, 10)) return "its header line is garbled";
  // Checked before the other fields, so a file of another version is reported as such even if the
  // rest of its header differs.
  if (version != unsigned(kVersion))
    return "it is format version " + std::to_string(version) + "; this game reads version " + std::to_string(kVersion);
  // Writing the header again and comparing catches spellings that parseNumber() accepts, such as
  // 037 for the length or a checksum of fewer than 8 digits. The range check comes first because
  // the cast to 32 bits would drop the upper digits.
  if (s2 == line.npos || !parseNumber(line.substr(s1 + 1, s2 - s1 - 1), length, 10) ||
      !parseNumber(line.substr(s2 + 1), crc, 16) || crc > 0xffffffffull ||
      header(kVersion, length, uint32_t(crc)) != bytes.substr(0, end + 1))
    return "its header line is garbled";

  const std::string_view payload = bytes.substr(end + 1);
  // Length is compared before the checksum, so a cut or extended file gets a message with byte
  // counts instead of a mere mismatch.
  if (payload.size() < length)
    return "it is cut short: " + std::to_string(payload.size()) + " of " + std::to_string(length) + " bytes";
  if (payload.size() > length) return std::to_string(payload.size() - length) + " stray bytes follow its end";
  if (const uint32_t actual = crc32(payload); actual != crc) {
    char text[96];
    std::snprintf(text, sizeof text, "its checksum does not match (%08x stored, %08x computed)", unsigned(crc),
                  unsigned(actual));
    return text;
  }
  auto error = decodeValues(payload, out);
  if (!error.empty()) out.clear();
  return error;
}

}  // namespace platform
