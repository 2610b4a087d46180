/*
 * Decides whether a link target may leave the program and, if so, passes it to the launcher it is
 * given. Refusals and launch failures go both to standard error and into the reply.
 */
#include "core/open_url.h"

#include <cstdio>

#include "core/store.h"

namespace vl {

namespace {

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

bool isOpenableWebAddress(std::string_view target) {
  std::string_view rest;
  if (startsWithNoCase(target, "https://")) rest = target.substr(8);
  else if (startsWithNoCase(target, "http://")) rest = target.substr(7);
  else return false;
  if (rest.empty() || rest[0] == '/' || rest[0] == '?' || rest[0] == '#') return false;  // no host
  // As unsigned values, bytes from 0x80 up pass; as signed ones they would count as below 0x20.
  for (unsigned char c : target)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

std::string openURL(const std::string& target, const UriLauncher& launch) {
  if (!isOpenableWebAddress(target)) {
    std::fprintf(stderr, "vlOpenURL: refused a target that is not a web address\n");
    return statusError("not a web address (only http and https addresses are opened)");
  }
  std::string error;
  // An empty launcher is treated like one that failed, and the generic reason then fills in.
  if (!launch || !launch(target, error)) {
    if (error.empty()) error = "no browser could be started";
    std::fprintf(stderr, "vlOpenURL: %s\n", error.c_str());
    return statusError("the browser could not be started: " + error);
  }
  return "ok";
}

}  // namespace vl
