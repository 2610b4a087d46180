/*
 * Detached threads take tasks from one queue in the order submitted. State's mutex guards the
 * queue and the stop flag; the destructor sets the flag, drops waiting tasks and wakes the threads
 * so that idle ones end.
 */
#include "core/worker_pool.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace vl {

struct WorkerPool::State {
  std::mutex mutex;
  std::condition_variable ready;
  std::deque<std::function<void()>> tasks;
  bool stopped = false;
};

WorkerPool::WorkerPool(std::size_t threads) : state_(std::make_shared<State>()) {
  for (std::size_t i = 0; i < threads; ++i) {
    std::thread([state = state_] {
      for (;;) {
        std::function<void()> task;
        {
          std::unique_lock lock(state->mutex);
          state->ready.wait(lock, [&] { return state->stopped || !state->tasks.empty(); });
          if (state->stopped) return;
          task = std::move(state->tasks.front());
          state->tasks.pop_front();
        }
        // Run with the lock released, so a slow task holds up neither submit nor the other
        // threads.
        task();
      }
    }).detach();
  }
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(state_->mutex);
    state_->stopped = true;
    state_->tasks.clear();
  }
  state_->ready.notify_all();
}

void WorkerPool::submit(std::function<void()> task) {
  {
    std::lock_guard lock(state_->mutex);
    if (state_->stopped) return;
    state_->tasks.push_back(std::move(task));
  }
  state_->ready.notify_one();
}

}  // namespace vl
