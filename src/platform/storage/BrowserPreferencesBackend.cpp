#include "platform/storage/BrowserPreferencesBackend.h"

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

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

std::string BrowserPreferencesBackend::encode(const PrefMap& values) {
  nlohmann::json ints = nlohmann::json::object(), strings = nlohmann::json::object();
  for (const auto& [key, value] : values) {
    if (const auto* i = std::get_if<int32_t>(&value))
      ints[key] = *i;
    else
      strings[key] = std::get<std::string>(value);
  }
  return nlohmann::json{{"ints", ints}, {"strings", strings}}.dump();
}

bool BrowserPreferencesBackend::decode(const std::string& text, PrefMap& out) {
  out.clear();
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return false;
  PrefMap read;
  for (const char* part : {"ints", "strings"}) {
    const auto it = doc.find(part);
    if (it == doc.end()) continue;
    if (!it->is_object()) return false;
    for (const auto& [key, value] : it->items()) {
      if (part[0] == 'i' && value.is_number_integer() && value.get<int64_t>() >= INT32_MIN &&
          value.get<int64_t>() <= INT32_MAX)
        read[key] = int32_t(value.get<int64_t>());
      else if (part[0] == 's' && value.is_string())
        read[key] = value.get<std::string>();
      else
        return false;
    }
  }
  out = std::move(read);
  return true;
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
  std::free(text);
#else
  (void)log;
#endif
  return values;
}

bool BrowserPreferencesBackend::save(const PrefMap& values, Log& log) {
#ifdef __EMSCRIPTEN__
  if (storageSet(storageKey_.c_str(), encode(values).c_str())) return true;
  log.info("The preferences could not be saved in local storage");
  return false;
#else
  (void)values;
  (void)log;
  return false;
#endif
}

}  // namespace platform
