#include "platform/window_ops.h"

#include <string>

#include "core/open_url.h"

namespace vl {

void setupWindowChrome(AppWindow& window, const std::vector<std::string_view>& iconPngs) {
  window.makeFrameless();
  window.setIcons(iconPngs);
}

void bindWindowOperations(AppWindow& w) {
  AppWindow* window = &w;
  // Replies at once: the window manager moves the window on its own.
  window->bindTyped("vlWinDrag", [window] {
    window->beginDrag();
    return std::string("ok");
  });
  window->bindTyped("vlWinMinimize", [window] {
    window->minimize();
    return std::string("ok");
  });
  window->bindTyped("vlWinMaximize", [window] { return std::string(window->toggleMaximize() ? "maximized" : "restored"); });
  window->bindTyped("vlWinIsMaximized", [window] { return window->isMaximized(); });
  // Queued: the window closes after this call's reply has gone out.
  window->bindTyped("vlWinClose", [window] {
    window->postClose();
    return std::string("ok");
  });
  window->bindTyped("vlOpenURL", [window](std::string target) {
    return openURL(target, [window](const std::string& url, std::string& error) { return window->openUri(url, error); });
  });
}

}  // namespace vl
