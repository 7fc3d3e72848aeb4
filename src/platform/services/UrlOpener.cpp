/*
 * Decides whether an address may be opened: urlRefusal() makes its checks in turn and returns the
 * first reason against it.
 */
#include "platform/services/UrlOpener.h"

#include <algorithm>
#include <cctype>

namespace platform {

namespace {

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

bool forbidden(unsigned char c) {
  if (c < 0x20 || c == 0x7f || c == ' ') return true;
  return std::string_view(";$()`|<>\\\"'{}").find(char(c)) != std::string_view::npos;
}

}  // namespace

std::string urlRefusal(std::string_view url) {
  if (url.empty()) return "empty address";
  if (url.size() > kMaxUrlLength) return "address longer than 2048 characters";
  if (url.front() == '-') return "address starts with '-'";
  if (std::any_of(url.begin(), url.end(), [](char c) { return forbidden(static_cast<unsigned char>(c)); }))
    return "address holds a space, control or shell character";
  std::string_view rest;
  if (startsWithNoCase(url, "https://")) rest = url.substr(8);
  else if (startsWithNoCase(url, "http://")) rest = url.substr(7);
  else return "only http and https addresses are opened";
  if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#')
    return "address has no host";
  return {};
}

}  // namespace platform
