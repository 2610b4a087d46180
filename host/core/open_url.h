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

// The page function vlOpenURL: passes `target` to `launch` when it is a web
// address, ignores it otherwise; the reply is always "ok".
std::string openURL(const std::string& target, const std::function<void(const std::string&)>& launch);

}  // namespace vl
