#pragma once
// Stand-ins for the window in tests of host services: a page channel whose
// dispatch queues functions that the test runs on its own thread (as the
// window thread would) and whose eval records the scripts; and a capture of
// what is written to standard error.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "core/page_channel.h"

class FakeWindow {
 public:
  vl::PageChannel channel() {
    return {[this](std::function<void()> f) {
              {
                std::lock_guard lock(mutex_);
                queue_.push_back(std::move(f));
                ++dispatched_;
              }
              cv_.notify_all();
            },
            [this](const std::string& script) { scripts_.push_back(script); }};
  }
  // Runs queued functions until `count` scripts were evaluated or time is up.
  const std::vector<std::string>& pumpUntil(size_t count,
                                            std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (scripts_.size() < count) {
      std::function<void()> f;
      {
        std::unique_lock lock(mutex_);
        if (!cv_.wait_until(lock, end, [&] { return !queue_.empty(); })) break;
        f = std::move(queue_.front());
        queue_.pop_front();
      }
      f();
    }
    return scripts_;
  }
  // Runs what is queued now and whatever follows for `time`.
  const std::vector<std::string>& pumpFor(std::chrono::milliseconds time) { return pumpUntil(SIZE_MAX, time); }
  // Functions dispatched so far, run or not.
  size_t dispatched() {
    std::lock_guard lock(mutex_);
    return dispatched_;
  }
  // Functions waiting to be run.
  size_t queued() {
    std::lock_guard lock(mutex_);
    return queue_.size();
  }
  const std::vector<std::string>& scripts() const { return scripts_; }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> queue_;
  size_t dispatched_ = 0;
  std::vector<std::string> scripts_;  // touched by the pumping thread only
};

// Captures what is written to standard error from construction to finish().
// (GoogleTest's own capture flushes every stream, which blocks on the fixture
// server's reader thread.)
class StderrCapture {
 public:
  StderrCapture() {
    std::fflush(stderr);
    saved_ = dup(2);
    path_ = (std::filesystem::temp_directory_path() / ("vl-test-stderr-" + std::to_string(getpid()))).string();
    int flags = O_CREAT | O_TRUNC | O_WRONLY;
#ifdef _WIN32
    flags |= O_BINARY;  // the lines as the program writes them, without CR LF
#endif
    int fd = open(path_.c_str(), flags, 0600);
    dup2(fd, 2);
    close(fd);
  }
  std::string finish() {
    std::fflush(stderr);
    dup2(saved_, 2);
    close(saved_);
    std::string text;
    {
      // Closed before the removal: Windows removes no file that is open.
      std::ifstream in(path_, std::ios::binary);
      text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::filesystem::remove(path_);
    return text;
  }

 private:
  int saved_ = -1;
  std::string path_;
};
