// A test host for speech: the real window, web view, bridge and speech fetch
// service (endpoint from VELMORA_TTS_URL, as in the app) around a test
// document.
//   speech_host DOCUMENT
// The document reports through vlTestDone(json): the host prints the verdict
// on standard output and closes the window; the exit status is 0 when the
// verdict's "ok" is true, 1 otherwise, 2 when the page never reported within
// 30 seconds. Background requests still running at that point are abandoned,
// exactly as when the app's window closes.
#include <cstdio>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "core/fileio.h"
#include "core/speech.h"
#include "platform/app_window.h"

int main(int argc, char** argv) {
  using namespace vl;
  if (argc != 2) {
    std::fprintf(stderr, "usage: speech_host DOCUMENT\n");
    return 2;
  }
  auto html = readFile(argv[1]);
  if (!html) return 2;
  const char* home = std::getenv("HOME");
  std::string error;
  auto window = AppWindow::create(
      {.title = "speech test", .width = 640, .height = 480, .dataDir = std::string(home ? home : "/tmp") + "/speech-data"},
      error);
  if (!window) {
    std::fprintf(stderr, "speech_host: %s\n", error.c_str());
    return 2;
  }
  int status = 2;
  SpeechService speech(window->channel(), {.endpoint = speechEndpointFromEnv()});
  window->bindTyped("vlFetchTTS", [&](std::string text, std::string lang) {
    return WithError<std::string>{speech.fetch(text, lang), ""};
  });
  window->bindTyped("vlTestDone", [&](std::string verdict) {
    std::printf("%s\n", verdict.c_str());
    std::fflush(stdout);
    auto j = nlohmann::json::parse(verdict, nullptr, false);
    status = (j.is_object() && j.value("ok", false)) ? 0 : 1;
    window->postClose();
    return std::string("ok");
  });
  auto channel = window->channel();
  std::thread([channel] {
    std::this_thread::sleep_for(std::chrono::seconds(30));
    channel.dispatch([] {
      std::fprintf(stderr, "speech_host: the page never reported\n");
      std::exit(2);
    });
  }).detach();
  window->setHtml(*html);
  window->run();
  return status;
}
