#pragma once
#include <memory>

#include "app/CommandLine.h"
#include "platform/storage/PreferencesBackend.h"

namespace app {

/// Where the game's preferences are kept: a file in the data folder on the desktop, the
/// browser's local storage on the web.
std::unique_ptr<platform::PreferencesBackend> makePreferencesBackend(const Options& options);

}  // namespace app
