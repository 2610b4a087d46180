#pragma once
// How background work reaches the page: queue a function onto the window
// thread (any thread may call `dispatch`), and, on the window thread, run a
// script in the page (`eval`). Empty until the window exists.
#include <functional>
#include <string>

namespace vl {

struct PageChannel {
  std::function<void(std::function<void()>)> dispatch;
  std::function<void(const std::string&)> eval;
  explicit operator bool() const { return dispatch && eval; }
};

}  // namespace vl
