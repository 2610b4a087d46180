#pragma once
// A small blocking HTTP GET for background tasks. The platform layer
// supplies it (platform/gtk/http_soup.cpp); base64 lives in core/http.cpp.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace vl::http {

struct Request {
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  long timeoutMs = 15000;         // the whole exchange, request to last body byte
  long firstByteTimeoutMs = 0;    // from sending to the answer's headers; 0: only timeoutMs
  std::size_t maxBody = 4 << 20;  // bytes kept; a longer body sets `overLimit`
};

struct Response {
  bool ok = false;          // the exchange completed (any status)
  std::string error;        // why not, when !ok
  long status = 0;
  std::string body;         // at most maxBody bytes
  bool overLimit = false;   // the server sent more than maxBody bytes (reading stopped there)
};

// Redirects are followed and proxies come from the standard environment
// variables (http_proxy, https_proxy, all_proxy, no_proxy). Only http and
// https addresses are fetched.
Response get(const Request& request);

struct UrlCheck {
  bool ok = false;
  std::string scheme;  // as written, when the address could be read
  std::string error;   // why not, when !ok
};

// Reads `url` the way get() will, without fetching it.
UrlCheck checkUrl(const std::string& url);

// Base64 with the standard alphabet and padding, no line breaks.
std::string base64(const std::string& bytes);

}  // namespace vl::http
