// A test host for speech: the real window, web view, bridge and speech fetch
// service (endpoint from VELMORA_TTS_URL, as in the app) around a test
// document.
//   speech_host DOCUMENT
// The document reports through vlTestDone(json): the host prints the verdict
// on standard output and closes the window; the exit status is 0 when the
// verdict's "ok" is true, 1 otherwise, 2 when the page never reported within
// 30 seconds. Background requests still running at that point are abandoned,
// exactly as when the app's window closes.
#include <cstdlib>
#include <string>

#include "core/speech.h"
#include "test_host.h"

int main(int argc, char** argv) {
  using namespace vl;
  TestHost host("speech_host", argc, argv, "DOCUMENT");
  if (!host) return 2;
  const char* home = std::getenv("HOME");
  auto* window = host.open(
      {.title = "speech test", .width = 640, .height = 480, .dataDir = std::string(home ? home : "/tmp") + "/speech-data"});
  if (!window) return 2;
  SpeechService speech(window->channel(), {.endpoint = speechEndpointFromEnv()});
  window->bindTyped("vlFetchTTS", [&](std::string text, std::string lang) {
    return WithError<std::string>{speech.fetch(text, lang), ""};
  });
  host.bindVerdict();
  return host.run("the page never reported");
}
