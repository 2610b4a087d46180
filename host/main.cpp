// Velmora Language: the native host. Opens one window filled by a web view,
// loads the embedded page and serves the page's calls.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/books.h"
#include "core/embedded.h"
#include "core/file_pack.h"
#include "core/fileio.h"
#include "core/page_restarts.h"
#include "core/paths.h"
#include "core/speech.h"
#include "core/store.h"
#include "core/update.h"
#include "core/worker_pool.h"
#include "platform/app_window.h"
#include "platform/downloads.h"
#include "platform/single_instance.h"
#include "platform/window_ops.h"

#ifndef VL_SITE_URL
#define VL_SITE_URL "https://velmora.app"
#endif

namespace {

void printHelp() {
  std::printf(
      "Usage: velmora-language [--help | --version]\n"
      "\n"
      "Velmora Language teaches Persian speakers the Japanese kana (hiragana and\n"
      "katakana) and vocabulary in Japanese, English and French. Started without\n"
      "arguments it opens the app window.\n"
      "\n"
      "Options:\n"
      "  --help       show this text and exit\n"
      "  --version    show the version and exit\n"
      "\n"
      "Environment:\n"
      "  VELMORA_SITE_URL      the maker's site, where the update check reads the\n"
      "                        catalogue (<site>/api/content) and whose store page\n"
      "                        the update button opens; built in: %s\n"
      "  VELMORA_TTS_URL       the high-quality speech server (scheme, host and\n"
      "                        port); default: %s\n"
      "  VELMORA_TRACE_BRIDGE  when set, the name of every call from the page to the\n"
      "                        program is written to standard error\n"
      "  VELMORA_PAGE_CONSOLE  when set, the page's console messages are copied to\n"
      "                        standard output\n"
      "  HOME                  where the settings and progress are kept\n"
      "                        (.velmora_language_config.json,\n"
      "                        .velmora_language_progress.json)\n"
      "  XDG_DATA_HOME         the web view's data is kept in its VelmoraLanguage\n"
      "                        folder (default ~/.local/share)\n"
      "\n"
      "The built-in site is chosen when the program is built, with the CMake\n"
      "setting VL_SITE_URL.\n",
      VL_SITE_URL, vl::kDefaultSpeechEndpoint);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vl;

  // Only --help and --version; they print and end before any window or file
  // is touched.
  if (argc > 1) {
    const std::string_view arg = argv[1];
    if (argc == 2 && arg == "--help") {
      printHelp();
      return 0;
    }
    if (argc == 2 && arg == "--version") {
      std::printf("Velmora Language %s\n", kAppVersion);
      return 0;
    }
    // With --help or --version first, the extra argument is the one refused.
    const char* refused = (arg == "--help" || arg == "--version") ? argv[2] : argv[1];
    std::fprintf(stderr,
                 "velmora-language: unknown argument '%s'\n"
                 "Try 'velmora-language --help' for the accepted options.\n",
                 refused);
    return 2;
  }

  // One running copy per home folder: a second launch brings the first
  // window forward and ends before touching any file.
  const std::string home = homeDir();
  auto instance = SingleInstance::claim(instanceIdFor(home));
  if (instance->elsewhere()) {
    std::fprintf(stderr, "Velmora Language is already running; its window was brought forward.\n");
    return 0;
  }

  Store store(home);
  store.loadConfig();
  store.loadProgress();

  const std::string data = dataDir();
  makeDirs(data);  // a failure shows up as a failure to create the window

  std::string error;
  auto window = AppWindow::create(
      {.title = "Velmora Language",
       .width = 1280,
       .height = 860,
       .minWidth = 760,
       .minHeight = 560,
       .debug = false,
       .dataDir = data,
       .autofocus = true,
       .frameless = true},
      error);
  if (!window) {
    std::fprintf(stderr, "Velmora Language: %s\n", error.c_str());
    showFatalError("Velmora Language", startupFailureText());
    return 1;
  }

  window->bindTyped("vlInit", [&] { return store.bridgeInit(); });
  window->bindTyped("vlSaveSettings", [&](std::string text) { return store.bridgeSaveSettings(text); });
  window->bindTyped("vlSaveProgress", [&](std::string text) { return store.bridgeSaveProgress(text); });
  window->bindTyped("vlResetProgress", [&] { return store.bridgeResetProgress(); });
  // The system the program runs on, for the page's platform-specific hints.
  window->bindTyped("vlPlatform", [] { return std::string(platformName()); });
  window->bindTyped("vlCaptionFont", [] { return captionIconFontInstalled(); });
  // Which of the families the page's font stacks name the system has.
  window->bindTyped("vlFontFamilies", [](std::vector<std::string> families) { return installedFontFamilies(families); });
  bindWindowOperations(*window);  // vlWinDrag ... vlOpenURL
  instance->onActivate([w = window.get()] { w->present(); });
  // The page's first view is painted: the window shows it from now on.
  window->bindTyped("vlPageShown", [w = window.get()] { w->pageShown(); });
  const BookLookup books = [](const std::string& name) { return embeddedFile(name); };
  window->bindTyped("vlDownloadPDF", [books] { return downloadPDF(books, downloadFolders); });
  window->bindTyped("vlDownloadPDFFor", [books](std::string lang) { return downloadPDFFor(lang, books, downloadFolders); });
  // Start-up marks for bench/startup.mjs: the page reports its first paint of
  // the home view (and the times of the steps before it) through this
  // function, which exists only when asked for. A mark is short plain text:
  // lower-case letters, digits, spaces, dots and dashes.
  if (std::getenv("VELMORA_TRACE_STARTUP")) {
    window->bindTyped("vlTraceStartup", [](std::string mark) {
      const bool plain = !mark.empty() && mark.size() <= 200 &&
                         mark.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789 .-") == std::string::npos;
      if (plain) std::fprintf(stderr, "startup: %s\n", mark.c_str());
    });
  }

  SpeechService speech(window->channel(), {.endpoint = speechEndpointFromEnv()});
  window->bindTyped("vlFetchTTS", [&](std::string text, std::string lang) {
    return WithError<std::string>{speech.fetch(text, lang), ""};
  });
  WorkerPool updateChecks(2);
  const update::Site site = update::siteFor(update::siteBase());
  window->bindTyped("vlCheckUpdate", [&, channel = window->channel()] { return update::vlCheckUpdate(channel, site, updateChecks); });

  // When the page's process ends (a crash, the system's out-of-memory
  // killer, a kill from outside), the page is loaded again: settings and
  // progress come from the host, the view from the settings, and the page
  // tells the learner once (it asks vlPageRestarted at start-up). A page that
  // ends a third time within a minute is not loaded again: the learner reads
  // what to do, and the program ends with status 1.
  PageRestarts restarts(3, std::chrono::minutes(1));
  bool pageRestarted = false;
  int status = 0;
  window->onPageProcessEnded([&, w = window.get()](const std::string&) {
    if (restarts.allow(PageRestarts::Clock::now())) {
      pageRestarted = true;
      w->reloadPage();
      return;
    }
    w->showError(kPageFailureTitle, pageFailureText());
    status = 1;
    w->postClose();
  });
  window->bindTyped("vlPageRestarted", [&] { return std::exchange(pageRestarted, false); });

  auto page = embeddedFile("ui/index.html");
  // The page's fonts travel beside it in one pack, served through the scheme.
  // A tracing start-up also names each file as the page asks for it.
  window->serveFiles([index = packIndex(embeddedFile("ui/assets.pack").value_or(std::string_view())),
                      trace = std::getenv("VELMORA_TRACE_STARTUP") != nullptr](std::string_view path) {
    if (trace) std::fprintf(stderr, "startup: asset %.*s\n", static_cast<int>(path.size()), path.data());
    auto file = index.find(std::string(path));
    return file == index.end() ? std::nullopt : std::optional<std::string_view>(file->second);
  });
  // Once the web view has read the page or a font, the host has no use for
  // those bytes: the executable's pages go back to the system (read from the
  // file again should the same file be asked for twice). All of them, since
  // reading one file maps the pages around it too.
  window->onServed([](std::string_view) { releaseAllEmbeddedPages(); });
  window->setStaticHtml(page ? *page : std::string_view());
  // The page starts loading first (the web process starts with it); the
  // frameless chrome and the icons (≈25 ms of decoding and set-up) follow,
  // still before the window is shown.
  std::vector<std::string_view> icons;
  for (const char* size : {"16", "32", "48", "64", "128", "256"})
    if (auto png = embeddedFile(std::string("icons/icon-") + size + ".png")) icons.push_back(*png);
  setupWindowChrome(*window, icons);
  // The fonts' index and the icons are read: the executable's pages that
  // held them go back to the system.
  releaseAllEmbeddedPages();
  window->run();
  window->postClose();  // the window is gone already; kept for symmetry with start-up
  return status;
}
