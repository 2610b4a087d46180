// The HTTP client of the GTK layer: libsoup, which the web view already
// loads, so a background request brings no TLS stack of its own into the
// program (TLS comes from GIO's backend when an https address asks for it).
#include "core/http.h"

#include <libsoup/soup.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace vl::http {

namespace {

const char* envFirst(std::initializer_list<const char*> names) {
  for (const char* name : names) {
    const char* v = std::getenv(name);
    if (v && *v) return v;
  }
  return nullptr;
}

// Proxies from the standard environment variables, read as command-line
// tools read them: http_proxy (lower case only), https_proxy, all_proxy and
// no_proxy. Null when none is set: requests then go direct.
GProxyResolver* environmentProxies() {
  const char* http = envFirst({"http_proxy"});
  const char* https = envFirst({"https_proxy", "HTTPS_PROXY"});
  const char* all = envFirst({"all_proxy", "ALL_PROXY"});
  if (!http && !https && !all) return nullptr;
  std::vector<std::string> ignored;
  if (const char* no = envFirst({"no_proxy", "NO_PROXY"})) {
    std::string list = no;
    size_t start = 0;
    while (start <= list.size()) {
      size_t end = list.find(',', start);
      if (end == std::string::npos) end = list.size();
      std::string host = list.substr(start, end - start);
      host.erase(0, host.find_first_not_of(" \t"));
      host.erase(host.find_last_not_of(" \t") + 1);
      if (!host.empty()) ignored.push_back(host);
      start = end + 1;
    }
  }
  std::vector<const char*> hosts;
  for (const auto& h : ignored) hosts.push_back(h.c_str());
  hosts.push_back(nullptr);
  GProxyResolver* resolver = g_simple_proxy_resolver_new(all, const_cast<char**>(hosts.data()));
  auto* simple = G_SIMPLE_PROXY_RESOLVER(resolver);
  if (http) g_simple_proxy_resolver_set_uri_proxy(simple, "http", http);
  if (https) g_simple_proxy_resolver_set_uri_proxy(simple, "https", https);
  return resolver;
}

// Cancels `cancellable` when the deadline passes before done() is called.
class Deadline {
 public:
  Deadline(GCancellable* cancellable, long ms)
      : thread_([this, cancellable, ms] {
          std::unique_lock lock(mutex_);
          if (!cv_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return done_; })) {
            expired_ = true;
            g_cancellable_cancel(cancellable);
          }
        }) {}
  ~Deadline() { done(); }
  void done() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    cv_.notify_all();
    if (thread_.joinable()) thread_.join();
  }
  bool expired() {
    std::lock_guard lock(mutex_);
    return expired_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool done_ = false;
  bool expired_ = false;
  std::thread thread_;
};

// A host as an address may write it: a name (letters, digits, the
// unreserved and sub-delimiter marks, percent escapes, non-ASCII letters of
// an international name) or an IP literal. GUri leaves these unchecked.
bool plausibleHost(const char* host) {
  if (!host || !*host) return false;
  for (const char* p = host; *p; ++p) {
    auto c = static_cast<unsigned char>(*p);
    if (c >= 0x80 || g_ascii_isalnum(c)) continue;
    if (!std::strchr("-._~%:!$&'()*+,;=", c)) return false;
  }
  return true;
}

std::string takeMessage(GError* error) {
  std::string text = error && error->message ? error->message : "unknown error";
  if (error) g_error_free(error);
  return text;
}

}  // namespace

UrlCheck checkUrl(const std::string& url) {
  UrlCheck check;
  GError* error = nullptr;
  GUri* uri = g_uri_parse(url.c_str(), static_cast<GUriFlags>(SOUP_HTTP_URI_FLAGS), &error);
  if (!uri) {
    check.error = takeMessage(error);
    return check;
  }
  check.scheme = g_uri_get_scheme(uri);
  const char* host = g_uri_get_host(uri);
  if (!host || !*host) check.error = "the address names no host";
  else if (!plausibleHost(host)) check.error = std::string("invalid host name \"") + host + "\"";
  else check.ok = true;
  g_uri_unref(uri);
  return check;
}

Response get(const Request& request) {
  Response r;
  UrlCheck check = checkUrl(request.url);
  if (!check.ok) {
    r.error = check.error;
    return r;
  }
  if (check.scheme != "http" && check.scheme != "https") {
    r.error = "unsupported protocol scheme \"" + check.scheme + "\"";
    return r;
  }
  // The request runs on this thread, with a main context of its own, so it
  // never touches the window thread's loop.
  GMainContext* context = g_main_context_new();
  g_main_context_push_thread_default(context);
  SoupSession* session = soup_session_new();
  GProxyResolver* proxies = environmentProxies();
  soup_session_set_proxy_resolver(session, proxies);
  if (proxies) g_object_unref(proxies);

  SoupMessage* message = soup_message_new("GET", request.url.c_str());
  if (!message) {
    r.error = "cannot read the address";
  } else {
    SoupMessageHeaders* headers = soup_message_get_request_headers(message);
    for (const auto& [name, value] : request.headers) soup_message_headers_replace(headers, name.c_str(), value.c_str());
    GCancellable* cancellable = g_cancellable_new();
    Deadline deadline(cancellable, request.timeoutMs);
    // A server that accepts the connection and never answers is given up
    // on early, rather than after the whole exchange's time.
    const bool firstByteLimit = request.firstByteTimeoutMs > 0 && request.firstByteTimeoutMs < request.timeoutMs;
    std::optional<Deadline> answer;
    if (firstByteLimit) answer.emplace(cancellable, request.firstByteTimeoutMs);
    GError* error = nullptr;
    GInputStream* body = soup_session_send(session, message, cancellable, &error);
    if (answer) answer->done();
    const bool noAnswer = answer && answer->expired();
    if (body) {
      r.status = static_cast<long>(soup_message_get_status(message));
      char buffer[16384];
      for (;;) {
        gssize n = g_input_stream_read(body, buffer, sizeof buffer, cancellable, &error);
        if (n < 0) break;
        if (n == 0) {
          r.ok = true;
          break;
        }
        size_t room = request.maxBody - r.body.size();
        if (static_cast<size_t>(n) > room) {
          r.body.append(buffer, room);
          r.overLimit = true;  // reading stops here
          r.ok = true;
          break;
        }
        r.body.append(buffer, static_cast<size_t>(n));
      }
      g_input_stream_close(body, nullptr, nullptr);
      g_object_unref(body);
    }
    deadline.done();
    if (!r.ok) {
      r.error = noAnswer ? "no answer within " + std::to_string(request.firstByteTimeoutMs) + " ms"
                : deadline.expired() ? "the request took longer than " + std::to_string(request.timeoutMs) + " ms"
                                     : takeMessage(error);
      error = nullptr;
    }
    if (error) g_error_free(error);
    g_object_unref(cancellable);
    g_object_unref(message);
  }
  g_object_unref(session);
  g_main_context_pop_thread_default(context);
  g_main_context_unref(context);
#if defined(__GLIBC__)
  // A first https request loads the TLS backend and the system's trusted
  // certificates; what it allocated on the way goes back to the system.
  malloc_trim(0);
#endif
  return r;
}

}  // namespace vl::http
