#pragma once
// When the page's process ends (a crash, the system's out-of-memory killer,
// a kill from outside), the window loads the page again. A page that keeps
// ending would make that a loop; this record says when to stop and ask the
// learner instead: after `limit` ends within `window` of each other.
#include <chrono>
#include <cstddef>
#include <deque>

namespace vl {

class PageRestarts {
 public:
  using Clock = std::chrono::steady_clock;

  PageRestarts(std::size_t limit, Clock::duration window) : limit_(limit), window_(window) {}

  // Records that the page's process ended at `now`; true when the page may be
  // loaded again, false when this end makes `limit` within the window.
  bool allow(Clock::time_point now);
  // Forgets earlier ends (the learner asked for another try).
  void reset() { ends_.clear(); }

 private:
  std::size_t limit_;
  Clock::duration window_;
  std::deque<Clock::time_point> ends_;
};

// What the learner is told when the page has ended too often to go on.
inline constexpr const char* kPageFailureTitle = "Velmora Language stopped";
const char* pageFailureText();

}  // namespace vl
