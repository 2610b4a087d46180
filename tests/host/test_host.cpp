/*
 * Carries a test from its arguments to an exit status: the constructor checks the words and reads
 * the document, open() makes the window, and run() loads the page and blocks until the window
 * closes. bindVerdict() and run() use the window without a check, so open() must have succeeded
 * first. The verdict travels through status_, which the bound function sets before it posts the
 * close and run() returns afterwards.
 */
#include "test_host.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <thread>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/fileio.h"

namespace vl {

TestHost::TestHost(std::string name, int argc, char** argv, const std::string& usage) : name_(std::move(name)) {
  std::istringstream words(usage);
  int wanted = 0;
  for (std::string word; words >> word;) ++wanted;
  if (argc != wanted + 1) {
    std::fprintf(stderr, "usage: %s %s\n", name_.c_str(), usage.c_str());
    return;
  }
  auto html = readFile(argv[1]);
  if (!html) {
    std::fprintf(stderr, "%s: cannot read %s\n", name_.c_str(), argv[1]);
    return;
  }
  html_ = std::move(*html);
  ok_ = true;
}

AppWindow* TestHost::open(const WindowOptions& options) {
  std::string error;
  window_ = AppWindow::create(options, error);
  if (!window_) std::fprintf(stderr, "%s: %s\n", name_.c_str(), error.c_str());
  return window_.get();
}

void TestHost::bindVerdict() {
  window_->bindTyped("vlTestDone", [this](std::string verdict) {
    std::printf("%s\n", verdict.c_str());
    std::fflush(stdout);
    auto j = nlohmann::json::parse(verdict, nullptr, false);
    status_ = (j.is_object() && j.value("ok", false)) ? 0 : 1;
    window_->postClose();
    return std::string("ok");
  });
}

int TestHost::run(const std::string& silence) {
  // Everything is captured by value because the detached thread may still be asleep when run()
  // returns.
  std::thread([channel = window_->channel(), message = name_ + ": " + silence] {
    std::this_thread::sleep_for(std::chrono::seconds(30));
    channel.dispatch([message] {
      std::fprintf(stderr, "%s\n", message.c_str());
      std::exit(2);
    });
  }).detach();
  window_->setHtml(html_);
  window_->run();
  return status_;
}

}  // namespace vl
