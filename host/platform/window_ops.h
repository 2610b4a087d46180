#pragma once
// The page's window operations and the frameless chrome, set up the same way
// by the program and by the test hosts.
#include <string_view>
#include <vector>

#include "platform/app_window.h"

namespace vl {

// Frameless window with the given icon images (PNG, several sizes).
void setupWindowChrome(AppWindow& window, const std::vector<std::string_view>& iconPngs);

// Binds vlWinDrag, vlWinMinimize, vlWinMaximize, vlWinIsMaximized, vlWinClose
// and vlOpenURL, in this order.
void bindWindowOperations(AppWindow& window);

}  // namespace vl
