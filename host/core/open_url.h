#pragma once
// Opening a link from the page in the learner's default browser. Only web
// addresses (http and https) are handed on: the page opens nothing else, and
// a file path or another scheme would start whatever program the desktop
// associates with it.
#include <functional>
#include <string>
#include <string_view>

namespace vl {

// True for an absolute http:// or https:// address with a host part and no
// white space or control characters.
bool isOpenableWebAddress(std::string_view target);

// Starts the default browser on an address; the reason when it could not.
using UriLauncher = std::function<bool(const std::string& uri, std::string& error)>;

// The page function vlOpenURL: passes `target` to `launch` when it is a web
// address. The reply is "ok" once the browser was started, otherwise a JSON
// object {"error": message} (an address that is not a web address, or a
// browser that could not be started), which the page shows.
std::string openURL(const std::string& target, const UriLauncher& launch);

}  // namespace vl
