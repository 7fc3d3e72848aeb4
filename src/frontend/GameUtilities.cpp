/*
 * Opens the store addresses held by the class through one shared helper that skips a missing
 * opener or empty address.
 */
#include "frontend/GameUtilities.h"

#include "platform/services/UrlOpener.h"

namespace {

void openLink(platform::UrlOpener* opener, const std::string& url) {
  if (opener && !url.empty()) opener->open(url);
}

}  // namespace

void GameUtilities::rateUsLink(platform::UrlOpener* opener) { openLink(opener, rateUsUrl); }

void GameUtilities::moreAppsLink(platform::UrlOpener* opener) { openLink(opener, moreAppsUrl); }
