#pragma once
// A small blocking HTTP GET over libcurl, for background tasks.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace vl::http {

struct Request {
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  long timeoutMs = 15000;         // the whole exchange, request to last body byte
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
// variables (http_proxy, https_proxy, no_proxy).
Response get(const Request& request);

// Base64 with the standard alphabet and padding, no line breaks.
std::string base64(const std::string& bytes);

}  // namespace vl::http
