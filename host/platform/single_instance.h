#pragma once
// One running copy of the program per home folder: a second launch does not
// open a window of its own but brings the first one forward, so two copies
// never write the same settings and progress files. Each platform provides
// its own implementation (platform/gtk/ here: GApplication's unique name on
// the desktop session's bus).
#include <functional>
#include <memory>
#include <string>

namespace vl {

class SingleInstance {
 public:
  // Claims `id` (see instanceIdFor) for this process. Without a session bus
  // the claim always succeeds: every copy is then on its own, and the store
  // still notices a file another copy changed.
  static std::unique_ptr<SingleInstance> claim(const std::string& id);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // True when another process holds the id; it has been asked to bring its
  // window forward, and this one should end.
  bool elsewhere() const;
  // In the process that holds the id: `f` runs on the window thread each
  // time another launch asks for the window.
  void onActivate(std::function<void()> f);

  struct Impl;

 private:
  explicit SingleInstance(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace vl
