#pragma once
// Starts tests/host/fixture_server.mjs (node) for the duration of a test and
// reads the requests it saw.
#ifdef _WIN32
#include "win/fixture_server_win.h"
#else
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#ifndef VL_FIXTURE_SERVER
#error "VL_FIXTURE_SERVER must name fixture_server.mjs"
#endif

class FixtureServer {
 public:
  explicit FixtureServer(const nlohmann::json& routes) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("pipe");
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      close(in[1]);
      close(out[0]);
      std::string r = routes.dump();
      execlp("node", "node", VL_FIXTURE_SERVER, r.c_str(), static_cast<char*>(nullptr));
      // Reached only if execlp fails; _exit skips the exit handlers and stdio buffers copied from
      // the parent.
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    stdin_ = in[1];
    out_ = fdopen(out[0], "r");
    std::string first = readLine();
    if (first.rfind("PORT ", 0) != 0) throw std::runtime_error("fixture server did not start: " + first);
    port_ = std::stoi(first.substr(5));
    reader_ = std::thread([this] {
      // readLine gives an empty string at end of file, which ends the thread; a blank line would
      // end it too.
      for (std::string line = readLine(); !line.empty(); line = readLine()) {
        if (line.rfind("REQ ", 0) == 0) {
          std::lock_guard lock(mutex_);
          requests_.push_back(nlohmann::json::parse(line.substr(4)));
        }
      }
    });
  }
  ~FixtureServer() {
    close(stdin_);
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    // The child's death closes its end of the pipe, so the reader sees end of file and can be
    // joined. out_ is closed last because the reader uses it until then.
    if (reader_.joinable()) reader_.join();
    fclose(out_);
  }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  int port() const { return port_; }
  std::vector<nlohmann::json> requests() {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  // Waits until at least `n` requests arrived (or the time is up).
  std::vector<nlohmann::json> waitRequests(size_t n, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      if (requests().size() >= n) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return requests();
  }

 private:
  std::string readLine() {
    std::string line;
    int c;
    while ((c = fgetc(out_)) != EOF && c != '\n') line += static_cast<char>(c);
    return line;
  }
  pid_t pid_ = -1;
  int stdin_ = -1;
  FILE* out_ = nullptr;
  int port_ = 0;
  std::thread reader_;
  std::mutex mutex_;
  std::vector<nlohmann::json> requests_;
};
#endif
