// The HTTP client of the Windows layer: WinHTTP in its asynchronous mode.
// The calling (background) thread starts each step of the exchange and waits
// for its completion with what is left of the request's time, so the whole
// exchange — name lookup, connection, headers and every byte of the body —
// ends by its deadline; a request past it is closed, and the thread returns
// once WinHTTP has said it will not touch the request again. TLS, redirects
// and the system's certificate store come with WinHTTP.
#include "core/http.h"

#include <windows.h>
#include <winhttp.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "platform/win/utf16.h"

namespace vl::http {

namespace {

std::string envFirst(std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (std::string v = win::environment(name); !v.empty()) return v;
  return {};
}

// WinHTTP's own error codes (12xxx): the common ones in words, the others
// with the text winhttp.dll has for them.
std::string winhttpError(DWORD code) {
  switch (code) {
    case ERROR_WINHTTP_TIMEOUT: return "the operation timed out";
    case ERROR_WINHTTP_NAME_NOT_RESOLVED: return "the server name could not be resolved";
    case ERROR_WINHTTP_CANNOT_CONNECT: return "could not connect to the server";
    case ERROR_WINHTTP_CONNECTION_ERROR: return "the connection to the server was reset";
    case ERROR_WINHTTP_SECURE_FAILURE: return "the server's certificate is not valid";
    case ERROR_WINHTTP_INVALID_SERVER_RESPONSE: return "the server's response could not be read";
    case ERROR_WINHTTP_REDIRECT_FAILED: return "a redirect could not be followed";
    default: break;
  }
  wchar_t* text = nullptr;
  DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_IGNORE_INSERTS,
                           GetModuleHandleW(L"winhttp.dll"), code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string out;
  if (n > 0 && text) {
    out = win::toUtf8(std::wstring_view(text, n));
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' ' || out.back() == '.'))
      out.pop_back();
  }
  if (text) LocalFree(text);
  if (!out.empty()) return out;
  if (code >= 12000 && code < 12200) return "WinHTTP error " + std::to_string(code);
  return win::errorText(code);
}

bool plausibleHost(const std::string& host) {
  if (host.empty()) return false;
  for (unsigned char c : host) {
    if (c >= 0x80 || std::isalnum(c)) continue;
    if (!std::strchr("-._~%:!$&'()*+,;=[]", c)) return false;
  }
  return true;
}

struct Parsed {
  std::wstring host;
  INTERNET_PORT port = 0;
  std::wstring pathAndQuery;
  bool secure = false;
};

UrlCheck parse(const std::string& url, Parsed* out) {
  UrlCheck check;
  // The scheme as written: a letter, then letters, digits, "+", "-", ".".
  size_t colon = url.find(':');
  bool schemeOk = colon != std::string::npos && colon > 0 && std::isalpha(static_cast<unsigned char>(url[0]));
  for (size_t i = 1; schemeOk && i < colon; ++i) {
    unsigned char c = static_cast<unsigned char>(url[i]);
    schemeOk = std::isalnum(c) || c == '+' || c == '-' || c == '.';
  }
  if (!schemeOk) {
    check.error = "the address has no scheme";
    return check;
  }
  for (size_t i = 0; i < colon; ++i) check.scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(url[i])));
  if (check.scheme != "http" && check.scheme != "https") {
    check.scheme = url.substr(0, colon);
    check.ok = true;  // readable; get() refuses the scheme itself
    return check;
  }
  if (url.compare(colon, 3, "://") != 0) {
    check.error = "the address names no host";
    return check;
  }
  for (unsigned char c : url)
    if (c < 0x20 || c == 0x7f) {
      check.error = "the address contains a control character";
      return check;
    }
  const std::wstring wide = win::toWide(url);
  URL_COMPONENTS parts{};
  parts.dwStructSize = sizeof parts;
  parts.dwHostNameLength = static_cast<DWORD>(-1);
  parts.dwUrlPathLength = static_cast<DWORD>(-1);
  parts.dwExtraInfoLength = static_cast<DWORD>(-1);
  if (!WinHttpCrackUrl(wide.c_str(), static_cast<DWORD>(wide.size()), 0, &parts)) {
    // WinHTTP says "invalid URL" for an address without a host as well.
    const size_t start = colon + 3;
    const size_t end = url.find_first_of("/?#", start);
    check.error = url.substr(start, end == std::string::npos ? std::string::npos : end - start).empty()
                      ? "the address names no host"
                      : winhttpError(GetLastError());
    return check;
  }
  const std::string host = win::toUtf8(std::wstring_view(parts.lpszHostName, parts.dwHostNameLength));
  if (host.empty()) {
    check.error = "the address names no host";
    return check;
  }
  if (!plausibleHost(host)) {
    check.error = "invalid host name \"" + host + "\"";
    return check;
  }
  check.ok = true;
  if (out) {
    out->host.assign(parts.lpszHostName, parts.dwHostNameLength);
    out->port = parts.nPort;
    out->pathAndQuery.assign(parts.lpszUrlPath, parts.dwUrlPathLength);
    if (parts.lpszExtraInfo) out->pathAndQuery.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    // The fragment never goes on the wire.
    if (size_t hash = out->pathAndQuery.find(L'#'); hash != std::wstring::npos) out->pathAndQuery.resize(hash);
    if (out->pathAndQuery.empty()) out->pathAndQuery = L"/";
    out->secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
  }
  return check;
}

// The proxy for `scheme` from the standard environment variables, read as on
// the other platforms (http_proxy in lower case only, https_proxy,
// all_proxy), and no_proxy as WinHTTP's bypass list: "example.org" covers the
// host and its subdomains. Empty when none is set: WinHTTP then uses the
// system's proxy settings.
struct Proxy {
  std::wstring server;
  std::wstring bypass;
};

Proxy environmentProxy(const std::string& scheme) {
  Proxy p;
  std::string server = scheme == "https" ? envFirst({"https_proxy", "HTTPS_PROXY"}) : envFirst({"http_proxy"});
  if (server.empty()) server = envFirst({"all_proxy", "ALL_PROXY"});
  if (server.empty()) return p;
  // WinHTTP takes "host:port" (it speaks HTTP to every proxy).
  if (size_t cut = server.find("://"); cut != std::string::npos) server.erase(0, cut + 3);
  while (!server.empty() && server.back() == '/') server.pop_back();
  p.server = win::toWide(server);
  std::string list = envFirst({"no_proxy", "NO_PROXY"});
  std::string bypass;
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(',', start);
    if (end == std::string::npos) end = list.size();
    std::string host = list.substr(start, end - start);
    host.erase(0, host.find_first_not_of(" \t"));
    host.erase(host.find_last_not_of(" \t") + 1);
    if (host == "*") host = "*";
    else if (!host.empty() && host[0] == '.') host = "*" + host;
    else if (!host.empty()) host += ";*." + host;
    if (!host.empty()) bypass += (bypass.empty() ? "" : ";") + host;
    start = end + 1;
  }
  p.bypass = win::toWide(bypass);
  return p;
}

// What the callback hands to the waiting thread. It lives on the heap until
// WinHTTP says it has closed the request, and the callback then deletes it:
// the waiting thread may have returned long before (WinHTTP can finish a
// cancelled read only when the socket gives up).
struct Exchange {
  HANDLE step = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  DWORD status = 0;  // the last completion
  DWORD error = 0;   // set with WINHTTP_CALLBACK_STATUS_REQUEST_ERROR
  DWORD bytes = 0;   // of a read
  char buffer[16384];
  ~Exchange() {
    CloseHandle(step);
  }
};

void CALLBACK onStatus(HINTERNET, DWORD_PTR context, DWORD status, LPVOID info, DWORD length) {
  auto* x = reinterpret_cast<Exchange*>(context);
  if (!x) return;  // the session's and the connection's own notices
  switch (status) {
    case WINHTTP_CALLBACK_STATUS_HANDLE_CLOSING:
      delete x;  // the last notice for the request
      return;
    case WINHTTP_CALLBACK_STATUS_READ_COMPLETE:
      x->bytes = length;
      break;
    case WINHTTP_CALLBACK_STATUS_REQUEST_ERROR:
      x->error = static_cast<WINHTTP_ASYNC_RESULT*>(info)->dwError;
      break;
    case WINHTTP_CALLBACK_STATUS_SENDREQUEST_COMPLETE:
    case WINHTTP_CALLBACK_STATUS_HEADERS_AVAILABLE:
      break;
    default:
      return;
  }
  x->status = status;
  SetEvent(x->step);
}

struct Internet {
  HINTERNET h = nullptr;
  ~Internet() {
    if (h) WinHttpCloseHandle(h);
  }
};

}  // namespace

UrlCheck checkUrl(const std::string& url) { return parse(url, nullptr); }

Response get(const Request& request) {
  Response r;
  Parsed target;
  UrlCheck check = parse(request.url, &target);
  if (!check.ok) {
    r.error = check.error;
    return r;
  }
  if (check.scheme != "http" && check.scheme != "https") {
    r.error = "unsupported protocol scheme \"" + check.scheme + "\"";
    return r;
  }
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(request.timeoutMs);
  const std::string tooLong = "the request took longer than " + std::to_string(request.timeoutMs) + " ms";

  const Proxy proxy = environmentProxy(check.scheme);
  Internet session;
  if (!proxy.server.empty()) {
    session.h = WinHttpOpen(nullptr, WINHTTP_ACCESS_TYPE_NAMED_PROXY, proxy.server.c_str(),
                            proxy.bypass.empty() ? WINHTTP_NO_PROXY_BYPASS : proxy.bypass.c_str(), WINHTTP_FLAG_ASYNC);
  } else {
    // The system's proxy settings (Windows 8.1 on); older systems' WinHTTP
    // knows only its own configured proxy.
    session.h = WinHttpOpen(nullptr, WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY, WINHTTP_NO_PROXY_NAME,
                            WINHTTP_NO_PROXY_BYPASS, WINHTTP_FLAG_ASYNC);
    if (!session.h)
      session.h = WinHttpOpen(nullptr, WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                              WINHTTP_NO_PROXY_BYPASS, WINHTTP_FLAG_ASYNC);
  }
  if (!session.h) {
    r.error = winhttpError(GetLastError());
    return r;
  }
  const int phase = static_cast<int>(std::min<long>(request.timeoutMs, 0x7fffffff));
  WinHttpSetTimeouts(session.h, phase, phase, phase, phase);
  WinHttpSetStatusCallback(session.h, onStatus,
                           WINHTTP_CALLBACK_FLAG_ALL_COMPLETIONS | WINHTTP_CALLBACK_FLAG_HANDLES, 0);
  Internet connection;
  connection.h = WinHttpConnect(session.h, target.host.c_str(), target.port, 0);
  if (!connection.h) {
    r.error = winhttpError(GetLastError());
    return r;
  }
  HINTERNET req = WinHttpOpenRequest(connection.h, L"GET", target.pathAndQuery.c_str(), nullptr, WINHTTP_NO_REFERER,
                                     WINHTTP_DEFAULT_ACCEPT_TYPES, target.secure ? WINHTTP_FLAG_SECURE : 0);
  if (!req) {
    r.error = winhttpError(GetLastError());
    return r;
  }
  auto* x = new Exchange;
  DWORD_PTR context = reinterpret_cast<DWORD_PTR>(x);
  WinHttpSetOption(req, WINHTTP_OPTION_CONTEXT_VALUE, &context, sizeof context);
  for (const auto& [name, value] : request.headers) {
    std::wstring line = win::toWide(name + ": " + value);
    WinHttpAddRequestHeaders(req, line.c_str(), static_cast<DWORD>(line.size()),
                             WINHTTP_ADDREQ_FLAG_ADD | WINHTTP_ADDREQ_FLAG_REPLACE);
  }

  // Waits for the completion of the step just started; false on an error or
  // when the deadline passed.
  bool expired = false;
  bool noAnswer = false;
  // A server that takes the request and says nothing is given up on sooner
  // than the whole exchange's time: the answer's headers have their own limit.
  const bool firstByteLimit = request.firstByteTimeoutMs > 0 && request.firstByteTimeoutMs < request.timeoutMs;
  auto answerBy = deadline;
  auto await = [&](DWORD expected, bool untilAnswer = false) {
    const auto until = untilAnswer ? std::min(deadline, answerBy) : deadline;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    if (left < 0) left = 0;
    if (WaitForSingleObject(x->step, static_cast<DWORD>(left)) != WAIT_OBJECT_0) {
      expired = true;
      noAnswer = untilAnswer && until < deadline;
      return false;
    }
    if (x->status == WINHTTP_CALLBACK_STATUS_REQUEST_ERROR) {
      r.error = winhttpError(x->error);
      return false;
    }
    return x->status == expected;
  };
  auto started = [&](BOOL ok) {
    if (!ok) r.error = winhttpError(GetLastError());
    return ok != FALSE;
  };

  if (firstByteLimit) answerBy = Clock::now() + std::chrono::milliseconds(request.firstByteTimeoutMs);
  if (started(WinHttpSendRequest(req, WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0, context)) &&
      await(WINHTTP_CALLBACK_STATUS_SENDREQUEST_COMPLETE, true) && started(WinHttpReceiveResponse(req, nullptr)) &&
      await(WINHTTP_CALLBACK_STATUS_HEADERS_AVAILABLE, true)) {
    DWORD status = 0, size = sizeof status;
    if (WinHttpQueryHeaders(req, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER, WINHTTP_HEADER_NAME_BY_INDEX,
                            &status, &size, WINHTTP_NO_HEADER_INDEX))
      r.status = static_cast<long>(status);
    while (started(WinHttpReadData(req, x->buffer, sizeof x->buffer, nullptr)) &&
           await(WINHTTP_CALLBACK_STATUS_READ_COMPLETE)) {
      const size_t n = x->bytes;
      if (n == 0) {
        r.ok = true;
        break;
      }
      const size_t room = request.maxBody - r.body.size();
      if (n > room) {
        r.body.append(x->buffer, room);
        r.overLimit = true;  // reading stops here
        r.ok = true;
        break;
      }
      r.body.append(x->buffer, n);
    }
  }
  if (!r.ok) {
    if (noAnswer) r.error = "no answer within " + std::to_string(request.firstByteTimeoutMs) + " ms";
    else if (expired) r.error = tooLong;
    else if (r.error.empty()) r.error = "the exchange ended unexpectedly";
  }
  // Closing cancels whatever is under way; the exchange is not touched here
  // again (the callback deletes it once WinHTTP is done with the request).
  WinHttpCloseHandle(req);
  return r;
}

}  // namespace vl::http
