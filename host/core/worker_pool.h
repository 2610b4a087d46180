#pragma once
// A fixed number of background threads serving a queue of tasks. The threads
// are detached and share the queue through a shared pointer, so the program can
// end while tasks are still blocked on the network: nothing waits for them.
#include <cstddef>
#include <functional>
#include <memory>

namespace vl {

class WorkerPool {
 public:
  explicit WorkerPool(std::size_t threads);
  ~WorkerPool();  // stops taking tasks; running ones finish on their own
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  void submit(std::function<void()> task);

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace vl
