/*
 * Keeps the preferences as one text in the browser's local storage, under storageKey_. load() and
 * save() move the text through two small JavaScript functions, and PreferencesFile turns it into
 * values and back. In a build without Emscripten, load() gives no values and save() reports
 * failure.
 */
#include "platform/storage/BrowserPreferencesBackend.h"

#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/storage/PreferencesFile.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace platform {

namespace {

#ifdef __EMSCRIPTEN__
// Local storage can throw (blocked, full); both answers say so instead of failing the page.
EM_JS(char*, storageGet, (const char* key), {
  try {
    var v = window.localStorage.getItem(UTF8ToString(key));
    // The copy lies on the program's own heap and the caller must free it. A missing key and
    // blocked storage both come back as null.
    return v === null ? 0 : allocateUTF8(v);
  } catch (e) {
    return 0;
  }
});
EM_JS(int, storageSet, (const char* key, const char* value), {
  try {
    window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
    return 1;
  } catch (e) {
    return 0;
  }
});
#endif

}  // namespace

bool BrowserPreferencesBackend::encode(const PrefMap& values, std::string& out, Log& log) {
  // PreferencesFile answers with the reason for a failure, so an empty string means success.
  const std::string wrong = PreferencesFile::encode(values, out);
  if (wrong.empty()) return true;
  log.info("The preferences could not be saved in local storage: " + wrong);
  return false;
}

bool BrowserPreferencesBackend::decode(const std::string& text, PrefMap& out) {
  return PreferencesFile::decode(text, out).empty();
}

PrefMap BrowserPreferencesBackend::load(Log& log) {
  PrefMap values;
#ifdef __EMSCRIPTEN__
  char* text = storageGet(storageKey_.c_str());
  if (!text) return values;
  if (!decode(text, values)) {
    // Set the damaged text aside rather than let the next save overwrite it.
    storageSet((storageKey_ + ".damaged").c_str(), text);
    log.info("The saved preferences in local storage are damaged; they are kept aside and the game starts afresh");
  }
  // Releases the copy made by storageGet, after the last use of the text.
  std::free(text);
#else
  (void)log;
#endif
  return values;
}

bool BrowserPreferencesBackend::save(const PrefMap& values, Log& log) {
#ifdef __EMSCRIPTEN__
  std::string text;
  // Stops before writing, so the text saved earlier stays as it was.
  if (!encode(values, text, log)) return false;
  if (storageSet(storageKey_.c_str(), text.c_str())) return true;
  log.info("The preferences could not be saved in local storage");
  return false;
#else
  (void)values;
  (void)log;
  return false;
#endif
}

}  // namespace platform
