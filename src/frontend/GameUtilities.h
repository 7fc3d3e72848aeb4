#pragma once
#include <string>

namespace platform {
class UrlOpener;
}

/// The store links. Class-level, without state of its own: the app sets the addresses from its
/// settings at start-up, and callers hand in their scene's URL opener.
class GameUtilities {
 public:
  static inline std::string rateUsUrl;    ///< the store's details page of the game
  static inline std::string moreAppsUrl;  ///< the store's page of the publisher
  /// The privacy page, which the menu's privacy control passes to `OpenPrivacy`.
  static inline std::string privacyUrl;

  /// Opens the game's store page; nothing without an opener or an address.
  static void rateUsLink(platform::UrlOpener* opener);
  /// Opens the publisher's store page; nothing without an opener or an address.
  static void moreAppsLink(platform::UrlOpener* opener);
};
