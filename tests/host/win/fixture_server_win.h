#pragma once
// The Windows tests' side of tests/host/fixture_server.h: node cannot be
// started from a program running under Wine, so tests/host/fixture_broker.mjs,
// started beside the test program (wine_run.sh), starts each fixture server
// on its behalf. VL_FIXTURE_BROKER names the broker ("127.0.0.1:PORT"). The
// broker is reached over plain Winsock, not through the HTTP client under test.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace fixture {

// One HTTP/1.0 exchange with the broker; the body of its answer.
inline std::string brokerCall(const std::string& method, const std::string& target, const std::string& body = "") {
  static const bool started = [] {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  const char* where = std::getenv("VL_FIXTURE_BROKER");
  if (!started || !where) throw std::runtime_error("VL_FIXTURE_BROKER is not set (run through wine_run.sh)");
  std::string address = where;
  const size_t colon = address.rfind(':');
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<u_short>(std::stoi(address.substr(colon + 1))));
  inet_pton(AF_INET, address.substr(0, colon).c_str(), &to.sin_addr);
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s == INVALID_SOCKET || connect(s, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0)
    throw std::runtime_error("cannot reach the fixture broker at " + address);
  std::string request = method + " " + target + " HTTP/1.0\r\nHost: broker\r\nContent-Length: " +
                        std::to_string(body.size()) + "\r\n\r\n" + body;
  for (size_t sent = 0; sent < request.size();) {
    int n = send(s, request.data() + sent, static_cast<int>(request.size() - sent), 0);
    if (n <= 0) break;
    sent += static_cast<size_t>(n);
  }
  std::string answer;
  char buffer[8192];
  for (int n; (n = recv(s, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, static_cast<size_t>(n));
  closesocket(s);
  const size_t head = answer.find("\r\n\r\n");
  if (answer.compare(0, 12, "HTTP/1.1 200") != 0 || head == std::string::npos)
    throw std::runtime_error("fixture broker: " + answer.substr(0, 200));
  return answer.substr(head + 4);
}

// A file named in the routes ("bodyFile") is read by node on the Unix side.
inline std::string unixPath(const std::string& windowsPath) {
  using ToUnix = char*(CDECL*)(const wchar_t*);
  static const auto toUnix =
      reinterpret_cast<ToUnix>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (!toUnix) return windowsPath;  // on Windows itself node reads Windows paths
  std::wstring wide(windowsPath.begin(), windowsPath.end());
  char* text = toUnix(wide.c_str());
  if (!text) return windowsPath;
  std::string out = text;
  HeapFree(GetProcessHeap(), 0, text);
  return out;
}

}  // namespace fixture

class FixtureServer {
 public:
  explicit FixtureServer(nlohmann::json routes) {
    for (auto& [path, route] : routes.items())
      if (route.contains("bodyFile")) route["bodyFile"] = fixture::unixPath(route["bodyFile"].get<std::string>());
    auto started = nlohmann::json::parse(fixture::brokerCall("POST", "/start", routes.dump()));
    id_ = started["id"].get<int>();
    port_ = started["port"].get<int>();
  }
  ~FixtureServer() {
    try {
      fixture::brokerCall("POST", "/stop?id=" + std::to_string(id_));
    } catch (...) {
    }
  }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  int port() const { return port_; }
  std::vector<nlohmann::json> requests() {
    return nlohmann::json::parse(fixture::brokerCall("GET", "/requests?id=" + std::to_string(id_)))
        .get<std::vector<nlohmann::json>>();
  }
  std::vector<nlohmann::json> waitRequests(size_t n, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    auto end = std::chrono::steady_clock::now() + limit;
    std::vector<nlohmann::json> seen = requests();
    while (seen.size() < n && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      seen = requests();
    }
    return seen;
  }

 private:
  int id_ = 0;
  int port_ = 0;
};
