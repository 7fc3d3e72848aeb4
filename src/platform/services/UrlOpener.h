#pragma once
#include <string>
#include <string_view>

namespace platform {

/// Opens a web address in the user's browser; the game does not wait for it.
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  /// False when the address was refused or could not be handed on.
  virtual bool open(const std::string& url) = 0;
};

/// Why an address may not be opened, or empty when it may: only http and https addresses of
/// at most kMaxUrlLength characters, with a host, and with no space, control character or
/// character that a shell or an option parser would read (; $ ( ) ` | < > \ " ' { } and a
/// leading '-'), so that the browser opener can only ever see one plain address.
std::string urlRefusal(std::string_view url);
constexpr size_t kMaxUrlLength = 2048;

}  // namespace platform
