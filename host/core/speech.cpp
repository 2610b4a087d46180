#include "core/speech.h"


#include <cstdio>
#include <cstdlib>
#include <exception>
#include <utility>

#include "core/http.h"
#include "core/quote.h"
#include "core/worker_pool.h"

namespace vl {

std::string speechEndpointFromEnv() {
  const char* value = std::getenv(kSpeechEndpointEnv);
  if (value && *value) return value;
  return kDefaultSpeechEndpoint;
}

std::string escapeSpeechText(std::string_view text) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~') {
      out += ch;
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 0xf];
    }
  }
  return out;
}

std::string speechRequestUrl(const std::string& endpoint, std::string_view text, const std::string& lang,
                             std::string& error) {
  std::string base = endpoint;
  while (!base.empty() && base.back() == '/') base.pop_back();
  std::string url = base + "/translate_tts?ie=UTF-8&q=" + escapeSpeechText(text) + "&tl=" + lang + "&client=tw-ob";

  // Check the address the way the HTTP client will read it.
  http::UrlCheck check = http::checkUrl(url);
  if (!check.ok) {
    error = std::string("parse \"") + base + "\": " + check.error;
    return {};
  }
  const std::string& scheme = check.scheme;
  if (scheme != "http" && scheme != "https") {
    error = "unsupported protocol scheme \"" + scheme + "\"";
    return {};
  }
  return url;
}

namespace {

bool isKnownLanguage(const std::string& lang) { return lang == "ja" || lang == "en" || lang == "fr"; }

// One request, run on a pool thread. Returns the Base64 audio or "" after
// logging why there is none.
std::string download(const SpeechOptions& options, const std::string& text, const std::string& lang) {
  std::string error;
  std::string url = speechRequestUrl(options.endpoint, text, lang, error);
  if (url.empty()) {
    options.log("vlFetchTTS: NewRequest error: " + error);
    return {};
  }
  auto response = http::get({.url = url,
                             .headers = {{"User-Agent", kSpeechUserAgent}},
                             .timeoutMs = options.timeoutMs,
                             .firstByteTimeoutMs = options.firstByteTimeoutMs,
                             .maxBody = options.maxBody});
  if (!response.ok) {
    options.log("vlFetchTTS: HTTP request error: " + response.error);
    return {};
  }
  if (response.status != 200) {
    options.log("vlFetchTTS: non-200 status: " + std::to_string(response.status));
    return {};
  }
  // A body beyond the cap is treated like one that could not be read: the
  // page then speaks with the browser's voices instead.
  if (response.overLimit || response.body.empty()) {
    options.log("vlFetchTTS: read error or empty body");
    return {};
  }
  return http::base64(response.body);
}

}  // namespace

SpeechService::SpeechService(PageChannel channel, SpeechOptions options)
    : channel_(std::move(channel)), options_(std::move(options)) {
  if (!options_.log) {
    options_.log = [](const std::string& line) {
      std::fprintf(stderr, "%s\n", line.c_str());
      std::fflush(stderr);
    };
  }
  pool_ = std::make_shared<WorkerPool>(options_.threads ? options_.threads : 1);
}

SpeechService::~SpeechService() = default;

std::string SpeechService::fetch(const std::string& text, const std::string& in_lang) {
  if (text.empty() || !channel_) return {};
  std::string lang = isKnownLanguage(in_lang) ? in_lang : "ja";
  std::string id = "tts_" + std::to_string(counter_.fetch_add(1) + 1);
  std::string cut = text.substr(0, kSpeechTextLimit);

  // Everything the task needs is copied into it: it may outlive this object
  // (the window closing abandons it) and must then only find a closed queue.
  auto task = [channel = channel_, options = options_, id, cut = std::move(cut), lang] {
    std::string audio;
    try {
      audio = download(options, cut, lang);
    } catch (const std::exception& e) {
      options.log(std::string("vlFetchTTS: HTTP request error: ") + e.what());
      audio.clear();
    }
    std::string script = "window.__vlTTSResult(" + quote(id) + "," + quote(audio) + ");";
    channel.dispatch([channel, script = std::move(script)] { channel.eval(script); });
  };
  // Queued, not submitted here: the bridge queues this call's reply once we
  // return, and the item below runs only after that, so the id reaches the
  // page before any result can be queued behind it.
  channel_.dispatch([pool = pool_, task = std::move(task)]() mutable { pool->submit(std::move(task)); });
  return id;
}

}  // namespace vl
