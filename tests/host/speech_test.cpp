// The speech fetch service against a local HTTP server, with a stand-in
// window (fake_channel.h) whose queue the test runs on its own thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "core/http.h"
#include "core/speech.h"
#include "fake_channel.h"
#include "fixture_server.h"

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// The lines the service logs through its log option.
struct Log {
  std::mutex mutex;
  std::vector<std::string> lines;
  std::function<void(const std::string&)> sink() {
    return [this](const std::string& line) {
      std::lock_guard lock(mutex);
      lines.push_back(line);
    };
  }
  std::vector<std::string> get() {
    std::lock_guard lock(mutex);
    return lines;
  }
};

std::string result(const std::string& id, const std::string& audio) {
  return "window.__vlTTSResult(\"" + id + "\",\"" + audio + "\");";
}

std::string kana70() {
  std::string s;
  const char* row[] = {"あ", "い", "う", "え", "お", "か", "き", "く", "け", "こ"};
  for (int i = 0; i < 70; ++i) s += row[i % 10];
  return s;
}

}  // namespace

TEST(Speech, EscapingCutLanguageAndHeadersOnTheWire) {
  FixtureServer server(nlohmann::json{{"/translate_tts", {{"body", "ID3"}}}});
  FakeWindow window;
  Log log;
  vl::SpeechService service(window.channel(), {.endpoint = server.base() + "/", .log = log.sink()});

  // 66 whole kana (198 bytes) and the first two bytes of the 67th ("き").
  std::string cut;
  for (int i = 0; i < 66; ++i) cut += kana70().substr(i * 3, 3);
  std::string q70 = vl::escapeSpeechText(cut) + "%E3%81";
  ASSERT_EQ(q70.size(), 66u * 9 + 6);
  EXPECT_EQ(q70.substr(0, 18), "%E3%81%82%E3%81%84");  // あい

  struct Case {
    std::string text, lang, target;
  } cases[] = {
      {"hello", "de", "/translate_tts?ie=UTF-8&q=hello&tl=ja&client=tw-ob"},
      {"a b&c", "en", "/translate_tts?ie=UTF-8&q=a+b%26c&tl=en&client=tw-ob"},
      {kana70(), "fr", "/translate_tts?ie=UTF-8&q=" + q70 + "&tl=fr&client=tw-ob"},
      {"Zz09-._~/?=+é", "ja", "/translate_tts?ie=UTF-8&q=Zz09-._~%2F%3F%3D%2B%C3%A9&tl=ja&client=tw-ob"},
  };
  for (const auto& c : cases) {
    auto before = server.requests().size();
    std::string id = service.fetch(c.text, c.lang);
    ASSERT_FALSE(id.empty());
    ASSERT_EQ(window.pumpUntil(window.scripts().size() + 1).back(), result(id, vl::http::base64("ID3")));
    // The server logs a request on its own pipe; wait for the line, not just the answer.
    auto seen = server.waitRequests(before + 1);
    ASSERT_EQ(seen.size(), before + 1);
    EXPECT_EQ(seen.back()["method"], "GET");
    EXPECT_EQ(seen.back()["url"], c.target) << c.text;
    EXPECT_EQ(seen.back()["headers"]["user-agent"], vl::kSpeechUserAgent);
  }
  EXPECT_TRUE(log.get().empty()) << "nothing is logged for a successful request";
}

TEST(Speech, IdsCountFromOneAndRefusedCallsSendNothing) {
  FixtureServer server(nlohmann::json{{"/translate_tts", {{"status", 404}}}});
  FakeWindow window;
  Log log;
  vl::SpeechService service(window.channel(), {.endpoint = server.base(), .log = log.sink()});

  EXPECT_EQ(service.fetch("", "ja"), "");
  EXPECT_EQ(service.fetch("a", "ja"), "tts_1");
  EXPECT_EQ(service.fetch("b", "en"), "tts_2");
  EXPECT_EQ(service.fetch("c", "xx"), "tts_3");
  // The requests start only from the queued items, after the calls returned.
  EXPECT_EQ(window.dispatched(), 3u);
  EXPECT_TRUE(server.requests().empty());

  auto scripts = window.pumpUntil(3);
  ASSERT_EQ(scripts.size(), 3u);
  std::vector<std::string> sorted(scripts.begin(), scripts.end());
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<std::string>{result("tts_1", ""), result("tts_2", ""), result("tts_3", "")}));
  EXPECT_EQ(log.get(), std::vector<std::string>(3, "vlFetchTTS: non-200 status: 404"));
  // Exactly one delivery each: nothing more arrives.
  EXPECT_EQ(window.pumpFor(300ms).size(), 3u);

  // Without a page channel nothing is started.
  vl::SpeechService detached(vl::PageChannel{}, {.endpoint = server.base()});
  EXPECT_EQ(detached.fetch("a", "ja"), "");
  EXPECT_EQ(server.waitRequests(4, 300ms).size(), 3u);
}

TEST(Speech, BodiesStatusesAndUnusableEndpoints) {
  std::string mp3("\xFF\xFB\x90\x64\x00\x00\x01\x02\x03", 9);
  constexpr size_t cap = 64 * 1024;
  FixtureServer server(nlohmann::json{
      {"/ok/translate_tts", {{"bodyBase64", vl::http::base64(mp3)}}},
      {"/moved/translate_tts", {{"redirect", "/ok/translate_tts"}}},
      {"/empty/translate_tts", {{"body", ""}}},
      {"/exact/translate_tts", {{"bodyBytes", cap}}},
      {"/big/translate_tts", {{"bodyBytes", cap + 1}}},
      {"/missing/translate_tts", {{"status", 404}}},
  });
  struct Case {
    std::string endpoint, audio, logLine;
  } cases[] = {
      {server.base() + "/ok", vl::http::base64(mp3), ""},
      {server.base() + "/moved", vl::http::base64(mp3), ""},
      {server.base() + "/exact", vl::http::base64(std::string(cap, 'A')), ""},
      {server.base() + "/empty", "", "vlFetchTTS: read error or empty body"},
      {server.base() + "/big", "", "vlFetchTTS: read error or empty body"},
      {server.base() + "/missing", "", "vlFetchTTS: non-200 status: 404"},
      {"ftp://127.0.0.1", "", "vlFetchTTS: NewRequest error: unsupported protocol scheme \"ftp\""},
      {"http://exa mple", "", "vlFetchTTS: NewRequest error: "},
      {"http://127.0.0.1:1", "", "vlFetchTTS: HTTP request error: "},
  };
  for (const auto& c : cases) {
    FakeWindow window;
    Log log;
    vl::SpeechService service(window.channel(), {.endpoint = c.endpoint, .maxBody = cap, .log = log.sink()});
    std::string id = service.fetch("あ", "ja");
    auto scripts = window.pumpUntil(1);
    ASSERT_EQ(scripts.size(), 1u) << c.endpoint;
    EXPECT_EQ(scripts[0], result(id, c.audio)) << c.endpoint;
    auto lines = log.get();
    if (c.logLine.empty()) {
      EXPECT_TRUE(lines.empty()) << c.endpoint;
    } else {
      ASSERT_EQ(lines.size(), 1u) << c.endpoint;
      EXPECT_EQ(lines[0].substr(0, c.logLine.size()), c.logLine) << c.endpoint;
      if (c.logLine.back() == ' ') {
        EXPECT_GT(lines[0].size(), c.logLine.size()) << "a message follows";
      }
    }
  }
}

TEST(Speech, ABurstRunsOnABoundedPool) {
  FixtureServer server(nlohmann::json{{"/translate_tts", {{"body", "x"}, {"delayMs", 600}}}});
  FakeWindow window;
  vl::SpeechService service(window.channel(), {.endpoint = server.base(), .threads = 4});
  for (int i = 0; i < 12; ++i) service.fetch("w" + std::to_string(i), "en");
  window.pumpFor(300ms);  // starts all twelve; at most four can be in flight
  // (A slow machine may still be connecting the fourth: wait for it, well
  // before the first answers free a thread at 600 ms.)
  EXPECT_EQ(server.waitRequests(4, 250ms).size(), 4u);
  EXPECT_EQ(window.pumpUntil(12, 10s).size(), 12u);
  EXPECT_EQ(server.waitRequests(12).size(), 12u);
}

// A server that takes the request and never answers costs a few seconds,
// not the whole exchange's time; one that answers at once and sends its
// body slowly is not cut off by that limit.
TEST(Speech, AServerThatNeverAnswersIsGivenUpOnAfterAFewSeconds) {
  FixtureServer server(nlohmann::json{{"/translate_tts", {{"hang", true}}}});
  FakeWindow window;
  Log log;
  vl::SpeechService service(window.channel(), {.endpoint = server.base(), .log = log.sink()});
  auto start = Clock::now();
  std::string id = service.fetch("あ", "ja");
  auto scripts = window.pumpUntil(1, 25s);
  auto took = Clock::now() - start;
  ASSERT_EQ(scripts.size(), 1u);
  EXPECT_EQ(scripts[0], result(id, ""));
  EXPECT_GE(took, 3400ms);
  EXPECT_LT(took, 7s);
  auto lines = log.get();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "vlFetchTTS: HTTP request error: no answer within 3500 ms");
}

TEST(Speech, ASlowBodyAfterAPromptAnswerStillArrives) {
  FixtureServer server(nlohmann::json{{"/translate_tts", {{"body", "mp3"}, {"bodyDelayMs", 5000}}}});
  FakeWindow window;
  Log log;
  vl::SpeechService service(window.channel(), {.endpoint = server.base(), .log = log.sink()});
  std::string id = service.fetch("あ", "ja");
  auto scripts = window.pumpUntil(1, 25s);
  ASSERT_EQ(scripts.size(), 1u);
  EXPECT_EQ(scripts[0], result(id, vl::http::base64("mp3")));
  EXPECT_TRUE(log.get().empty());
}
