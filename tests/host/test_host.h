#pragma once
// The frame shared by the test hosts: a real window around a test document
// given as the first argument, run until the document closes it or until a
// watchdog gives up on it.
//
//   vl::TestHost host("speech_host", argc, argv, "DOCUMENT");
//   if (!host) return 2;
//   auto* window = host.open({...});
//   if (!window) return 2;
//   ... the host's own bindings ...
//   host.bindVerdict();
//   return host.run("the page never reported");
#include <memory>
#include <string>

#include "platform/app_window.h"

namespace vl {

class TestHost {
 public:
  // Checks that there is one argument for each word of `usage` (the first
  // names the document) and reads the document; on failure the host is false
  // and a message is on standard error.
  TestHost(std::string name, int argc, char** argv, const std::string& usage);
  explicit operator bool() const { return ok_; }

  // Creates the window; nothing (and a message on standard error) when no
  // window can be made.
  AppWindow* open(const WindowOptions& options);
  AppWindow& window() { return *window_; }

  // Binds vlTestDone(json): prints the verdict on standard output, takes the
  // status from it (0 when its "ok" is true, 1 otherwise) and closes the window.
  void bindVerdict();

  // Loads the document and runs the window until it has been closed. Should
  // the window still be open after 30 seconds, prints "<name>: <silence>" on
  // standard error and exits with status 2. Returns the verdict's status, 2
  // when no verdict came.
  int run(const std::string& silence);

 private:
  std::string name_;
  bool ok_ = false;
  std::string html_;
  std::unique_ptr<AppWindow> window_;
  int status_ = 2;
};

}  // namespace vl
