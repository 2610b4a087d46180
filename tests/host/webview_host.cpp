// A test host: the real window, web view and bridge around a test document.
//   webview_host DOCUMENT.html HOME
// The store's page functions are bound as in the app, plus a few test
// functions; the document reports its verdict through vlTestDone(json), which
// the host prints on standard output before it closes the window. Exit status:
// 0 when the verdict's "ok" is true, 1 otherwise, 2 when the page never
// reported within 30 seconds.
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "core/store.h"
#include "test_host.h"

int main(int argc, char** argv) {
  using namespace vl;
  TestHost host("webview_host", argc, argv, "DOCUMENT HOME");
  if (!host) return 2;
  Store store(argv[2]);
  store.loadConfig();
  store.loadProgress();

  // VL_TEST_PAGE_SHOWN_WAIT_MS: how long after its load the view is drawn
  // without the page's word; VL_TEST_PAGE_SILENT: vlPageShown is not bound.
  WindowOptions options{.title = "bridge test", .width = 800, .height = 600, .dataDir = std::string(argv[2]) + "/data"};
  if (const char* wait = std::getenv("VL_TEST_PAGE_SHOWN_WAIT_MS")) options.pageShownWaitMs = std::atoi(wait);
  auto* window = host.open(options);
  if (!window) return 2;
  if (!std::getenv("VL_TEST_PAGE_SILENT")) window->bindTyped("vlPageShown", [window] { window->pageShown(); });
  window->bindTyped("vlInit", [&] { return store.bridgeInit(); });
  window->bindTyped("vlSaveSettings", [&](std::string t) { return store.bridgeSaveSettings(t); });
  window->bindTyped("vlSaveProgress", [&](std::string t) { return store.bridgeSaveProgress(t); });
  window->bindTyped("vlResetProgress", [&] { return store.bridgeResetProgress(); });
  window->bindTyped("vlEcho", [](std::string s) { return s; });
  window->bindTyped("vlIsTrue", [](std::string s) { return s == "yes"; });
  window->bindTyped("vlFail", [](std::string s) { return WithError<std::string>{"", s}; });
  // Slow on purpose, so a reload can overtake its reply.
  window->bindTyped("vlSlow", [](std::string s) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return s;
  });
  host.bindVerdict();
  // A background thread's delivery through the page channel.
  window->bindTyped("vlLater", [channel = window->channel()](std::string s) {
    std::thread([channel, s] {
      channel.dispatch([channel, s] { channel.eval("window.__later && window.__later(" + nlohmann::json(s).dump() + ");"); });
    }).detach();
    return std::string();
  });
  return host.run("the page never reported");
}
