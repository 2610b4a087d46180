#pragma once
// The speech fetch service behind the page's vlFetchTTS: the page asks for a
// text to be spoken, gets a request id at once, and later receives the MP3
// audio as Base64 through window.__vlTTSResult(id, audio) — an empty audio
// text on any failure, after which the page speaks with the browser's voices.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/page_channel.h"

namespace vl {

class WorkerPool;

// The speech endpoint (scheme, host and optional port, no path) used when
// VELMORA_TTS_URL is not set.
inline constexpr const char* kDefaultSpeechEndpoint = "https://translate.google.com";
inline constexpr const char* kSpeechEndpointEnv = "VELMORA_TTS_URL";
inline constexpr const char* kSpeechUserAgent =
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0.0.0 "
    "Safari/537.36";
inline constexpr std::size_t kSpeechTextLimit = 200;  // bytes of UTF-8 sent

// VELMORA_TTS_URL when set and not empty, otherwise the default endpoint.
std::string speechEndpointFromEnv();

// The text's UTF-8 bytes for the `q` parameter: letters, digits and "-._~"
// copied, a space as "+", every other byte as "%XX" (upper-case hex).
std::string escapeSpeechText(std::string_view text);

// The full request address for `text` (already cut) and `lang`; empty with
// `error` set when the endpoint is not a usable http(s) address.
std::string speechRequestUrl(const std::string& endpoint, std::string_view text, const std::string& lang,
                             std::string& error);

struct SpeechOptions {
  std::string endpoint = kDefaultSpeechEndpoint;
  // A speech server that does not answer is given up on after a few
  // seconds (the page then speaks with the browser's voices); a slow body
  // gets the rest of the whole exchange's time.
  long firstByteTimeoutMs = 3500;    // from the request to the answer's headers
  long timeoutMs = 10000;            // the whole exchange
  std::size_t maxBody = 4u << 20;    // a longer answer counts as unreadable
  std::size_t threads = 4;           // background requests running at once
  // One diagnostic line (without the newline); standard error by default.
  std::function<void(const std::string&)> log;
};

class SpeechService {
 public:
  // `channel` may be empty (no window yet): every request is then refused.
  SpeechService(PageChannel channel, SpeechOptions options = {});
  ~SpeechService();
  SpeechService(const SpeechService&) = delete;
  SpeechService& operator=(const SpeechService&) = delete;

  // vlFetchTTS, on the window thread. Returns "tts_<n>" and later delivers
  // exactly one window.__vlTTSResult for it, or returns "" and delivers
  // nothing (empty text, no channel). The background request is started by
  // an item queued through the channel, so the id's own reply (queued by the
  // bridge after this returns) always reaches the page before the result.
  std::string fetch(const std::string& text, const std::string& lang);

 private:
  PageChannel channel_;
  SpeechOptions options_;
  std::shared_ptr<WorkerPool> pool_;
  std::atomic<std::int64_t> counter_{0};
};

}  // namespace vl
