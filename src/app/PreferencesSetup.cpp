/*
 * Chooses the preferences store at compile time: the web build ignores the options, while the
 * desktop build takes the file's folder from them through dataFolder.
 */
#include "app/PreferencesSetup.h"

#include "app/AppServices.h"

#ifdef __EMSCRIPTEN__
#include "platform/storage/BrowserPreferencesBackend.h"
#else
#include "platform/storage/FilePreferencesBackend.h"
#endif

namespace app {

std::unique_ptr<platform::PreferencesBackend> makePreferencesBackend([[maybe_unused]] const Options& options) {
#ifdef __EMSCRIPTEN__
  return std::make_unique<platform::BrowserPreferencesBackend>();
#else
  return std::make_unique<platform::FilePreferencesBackend>(dataFolder(options));
#endif
}

}  // namespace app
