// Velmora Language: the native host. Opens one window filled by a web view,
// loads the embedded page and serves the page's calls.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/embedded.h"
#include "core/file_pack.h"
#include "core/fileio.h"
#include "core/paths.h"
#include "core/speech.h"
#include "core/store.h"
#include "core/update.h"
#include "core/worker_pool.h"
#include "platform/app_window.h"
#include "platform/window_ops.h"

int main() {
  using namespace vl;

  Store store(homeDir());
  store.loadConfig();
  store.loadProgress();

  const std::string data = dataDir();
  makeDirs(data);  // a failure shows up as a failure to create the window

  std::string error;
  auto window = AppWindow::create(
      {.title = "Velmora Language",
       .width = 1280,
       .height = 860,
       .debug = false,
       .dataDir = data,
       .autofocus = true,
       .frameless = true},
      error);
  if (!window) {
    std::fprintf(stderr, "Velmora Language: %s\n", error.c_str());
    showFatalError("Velmora Language", std::string("Failed to create the app window.\n\n") +
                                           "The Microsoft WebView2 Runtime is required.\n" +
                                           "It is preinstalled on Windows 10/11, but if it is missing, install it from:\n" +
                                           engineDownloadUrl());
    return 1;
  }

  std::vector<std::string_view> icons;
  for (const char* size : {"16", "32", "48", "64", "128", "256"})
    if (auto png = embeddedFile(std::string("icons/icon-") + size + ".png")) icons.push_back(*png);
  setupWindowChrome(*window, icons);

  window->bindTyped("vlInit", [&] { return store.bridgeInit(); });
  window->bindTyped("vlSaveSettings", [&](std::string text) { return store.bridgeSaveSettings(text); });
  window->bindTyped("vlSaveProgress", [&](std::string text) { return store.bridgeSaveProgress(text); });
  window->bindTyped("vlResetProgress", [&] { return store.bridgeResetProgress(); });
  bindWindowOperations(*window);  // vlWinDrag ... vlOpenURL
  // Start-up marks for bench/startup.mjs: the page reports its first paint of
  // the home view through this function, which exists only when asked for.
  if (std::getenv("VELMORA_TRACE_STARTUP")) {
    window->bindTyped("vlTraceStartup", [](std::string mark) {
      if (mark == "home-painted") std::fprintf(stderr, "startup: %s\n", mark.c_str());
    });
  }

  SpeechService speech(window->channel(), {.endpoint = speechEndpointFromEnv()});
  window->bindTyped("vlFetchTTS", [&](std::string text, std::string lang) {
    return WithError<std::string>{speech.fetch(text, lang), ""};
  });
  WorkerPool updateChecks(2);
  const update::Site site = update::siteFor(update::siteBase());
  window->bindTyped("vlCheckUpdate", [&, channel = window->channel()] { return update::vlCheckUpdate(channel, site, updateChecks); });

  auto page = embeddedFile("ui/index.html");
  // The page's fonts travel beside it in one pack, served through the scheme.
  window->serveFiles([pack = embeddedFile("ui/assets.pack").value_or(std::string_view())](std::string_view path) {
    return packedFile(pack, path);
  });
  window->setStaticHtml(page ? *page : std::string_view());
  window->run();
  window->postClose();  // the window is gone already; kept for symmetry with start-up
  return 0;
}
