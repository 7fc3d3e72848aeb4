// The check every web address passes before a browser is asked to open it: what it lets
// through is one plain http or https address with a host.
#include <cctype>

#include "FuzzCheck.h"
#include "platform/services/UrlOpener.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view url = fuzz::asText(data, size);
  if (!platform::urlRefusal(url).empty()) return 0;
  FUZZ_CHECK(url.size() <= platform::kMaxUrlLength);
  std::string lower;
  for (const char c : url.substr(0, 8)) lower += char(std::tolower(static_cast<unsigned char>(c)));
  const size_t schemeEnd = lower.rfind("https://", 0) == 0 ? 8 : lower.rfind("http://", 0) == 0 ? 7 : 0;
  FUZZ_CHECK(schemeEnd > 0);
  FUZZ_CHECK(url.size() > schemeEnd && std::string_view("/?#").find(url[schemeEnd]) == std::string_view::npos);
  for (const char c : url) {
    const auto byte = static_cast<unsigned char>(c);
    FUZZ_CHECK(byte > 0x20 && byte != 0x7f);
    FUZZ_CHECK(std::string_view(";$()`|<>\\\"'{}").find(c) == std::string_view::npos);
  }
  return 0;
}
