#pragma once
// The one top-level window filled by a web view. Each platform provides its own
// implementation of this class (platform/gtk/ here); the rest of the host sees
// only this interface.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/bridge.h"
#include "core/page_channel.h"

namespace vl {

struct WindowOptions {
  std::string title;
  int width = 0;
  int height = 0;
  // The smallest size the window may be given (0: no limit). Every view of
  // the page is laid out to work from this size up.
  int minWidth = 0;
  int minHeight = 0;
  bool debug = false;     // developer tools and the default context menu
  std::string dataDir;    // the web view's website-data folder
  bool autofocus = true;  // keyboard focus follows the window into the web view
  bool frameless = false; // no system caption from the first frame on (see makeFrameless)
  // How long after the document's load has committed the web view is drawn
  // without the page having said its first view is painted (see pageShown).
  int pageShownWaitMs = 1500;
};

class AppWindow {
 public:
  // Creates and shows the window; nothing (and `error` set) when no web view
  // window can be made, for example without a display.
  static std::unique_ptr<AppWindow> create(const WindowOptions& options, std::string& error);
  ~AppWindow();
  AppWindow(const AppWindow&) = delete;
  AppWindow& operator=(const AppWindow&) = delete;

  void* nativeHandle();

  // Makes `name` a function of every document the web view loads from now on.
  void bind(const std::string& name, Invoker invoker);
  template <class F>
  void bindTyped(const std::string& name, F f) {
    bind(name, makeInvoker(std::move(f)));
  }

  // Loads `html` as the window's document.
  void setHtml(std::string html);
  // The same for bytes that live as long as the program (an embedded file):
  // they are served as they are, never copied.
  void setStaticHtml(std::string_view html);
  // Further files of the document, by their path relative to it (for example
  // "assets/x.woff2"); the bytes live as long as the program.
  using FileLookup = std::function<std::optional<std::string_view>(std::string_view path)>;
  void serveFiles(FileLookup lookup);
  // Called, on any thread, with the bytes of each static document or file
  // once the web view has read them and let them go (for example to let the
  // system take back the pages of an embedded file). It may run after the
  // window is gone, so it is a plain function.
  using ServedHook = void (*)(std::string_view bytes);
  void onServed(ServedHook hook);
  void run();  // until the window has been destroyed
  // Window thread: the page has painted its first view. A platform whose web
  // view would hold up this thread by drawing earlier draws it from now on.
  void pageShown();
  // Called on the window thread, after the signal that told it, when the
  // page's process has ended: crashed, stopped by the system for its memory,
  // or ended from outside. The window shows the page's last frame, and
  // nothing on it answers, until the page is loaded again (reloadPage).
  using PageEndedHook = std::function<void(const std::string& reason)>;
  void onPageProcessEnded(PageEndedHook hook);
  // Loads the window's document again, in a new page process when the last
  // one has ended.
  void reloadPage();
  // A modal error message over the window (window thread): a title, and a
  // text of lines under it.
  void showError(const std::string& title, const std::string& text);

  // Any thread: queue `f` onto the window thread (first in, first out).
  void dispatch(std::function<void()> f);
  // Window thread only: run `script` in the page; the result is not awaited.
  void eval(const std::string& script);
  // Any thread: ask the window to close as if the user had closed it.
  void postClose();
  // Window thread: shows the window (restored when minimized) above the
  // others and gives it the keyboard, as when a second launch asks for it.
  void present();

  PageChannel channel();

  // Frameless chrome (window thread; platform/gtk/chrome_gtk.cpp). The page
  // draws its own title bar: the native one is removed, while the edges keep
  // resizing the window and the page can move, minimize, maximize and close it.
  void makeFrameless();
  // Window icons from PNG images of several sizes; unreadable images are skipped.
  void setIcons(const std::vector<std::string_view>& pngImages);
  void minimize();
  // Maximizes a restored window, restores a maximized one; true when the
  // window is being maximized. The state is the one the window manager last
  // reported, or the one last asked for while the manager has not answered.
  bool toggleMaximize();
  bool isMaximized();
  // Lets the window manager move the window with the mouse button that is
  // held down on the page; nothing when no button is down any more.
  void beginDrag();
  // Opens a web address in the default browser (the caller checks the
  // scheme); false, with the system's reason in `error`, when no browser
  // could be started.
  bool openUri(const std::string& uri, std::string& error);

  struct Impl;

 private:
  explicit AppWindow(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// Shows a start-up failure to the user: standard error always, and a modal
// message box when a display is available.
void showFatalError(const std::string& title, const std::string& text);

// The web address of the web view engine this platform needs.
const char* engineDownloadUrl();

// The start-up failure message for this platform: what it needs to show the
// app window and how to install it.
std::string startupFailureText();

// The name of this platform as the page knows it ("linux", "windows", ...).
const char* platformName();

// Whether a Windows icon font for the caption glyphs ("Segoe Fluent Icons"
// or "Segoe MDL2 Assets") is installed. The page asks instead of measuring
// the glyphs: a measure of characters that no font of the system holds
// makes the web view search every installed font.
bool captionIconFontInstalled();

// Which of `families` the system has installed, matched by exact family name
// (case and spaces aside, no substitution), in the order asked and as
// written. Names longer than kFontFamilyNameMax and those past the first
// kFontFamiliesAsked are left out.
inline constexpr size_t kFontFamiliesAsked = 32;
inline constexpr size_t kFontFamilyNameMax = 128;
std::vector<std::string> installedFontFamilies(const std::vector<std::string>& families);

// The application id: the program name, the window class and the base name
// of the installed desktop entry and metainfo.
inline constexpr const char* kAppId = "app.velmora.Language";

}  // namespace vl
