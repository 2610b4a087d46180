// When the window stops loading the page again after its process ended.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/page_restarts.h"

namespace {

using namespace std::chrono_literals;
using vl::PageRestarts;

// The two lists pair up by index: allowed[i] is the answer expected for the end at
// endsAtSeconds[i].
struct Case {
  const char* name;
  std::vector<int> endsAtSeconds;  // when the page's process ended, from some start
  std::vector<bool> allowed;       // the answer for each end
};

TEST(PageRestarts, StopsAtTheThirdEndWithinAMinute) {
  // With 0, 30, 60 the first end is exactly 60 s old at the third and no longer counts, which
  // leaves two, below the limit of three. With 0, 100, 110, 120 the last three fall within 20 s,
  // so the end at 120 is refused.
  const std::vector<Case> cases = {
      {"one end", {0}, {true}},
      {"two quick ends", {0, 1}, {true, true}},
      {"three quick ends", {0, 1, 2}, {true, true, false}},
      {"three ends spread over more than a minute", {0, 40, 80}, {true, true, true}},
      {"the first end drops out of the window exactly at a minute", {0, 30, 60}, {true, true, true}},
      {"three within the minute after an old one", {0, 100, 110, 120}, {true, true, true, false}},
      {"once over the limit, every further quick end too", {0, 1, 2, 3}, {true, true, false, false}},
      {"a long crash-free spell starts afresh", {0, 1, 300, 301}, {true, true, true, true}},
  };
  for (const auto& c : cases) {
    // A new object for each case, so that no ends carry over from the one before.
    PageRestarts restarts(3, 60s);
    // Times are made up and passed in, so a minute costs no waiting.
    const auto start = PageRestarts::Clock::time_point{} + 1000s;
    std::vector<bool> got;
    for (int s : c.endsAtSeconds) got.push_back(restarts.allow(start + std::chrono::seconds(s)));
    EXPECT_EQ(got, c.allowed) << c.name;
  }
}

TEST(PageRestarts, ResetForgetsEarlierEnds) {
  // With a limit of two the second end is already refused. After reset the end at t + 2s counts as
  // the first, though both others are within the minute.
  PageRestarts restarts(2, 60s);
  const auto t = PageRestarts::Clock::time_point{} + 1000s;
  EXPECT_TRUE(restarts.allow(t));
  EXPECT_FALSE(restarts.allow(t + 1s));
  restarts.reset();
  EXPECT_TRUE(restarts.allow(t + 2s));
}

TEST(PageRestarts, TheMessageSaysWhatIsKeptAndWhatToDo) {
  const std::string text = vl::pageFailureText();
  // Only these fragments are fixed; the wording around them may change.
  EXPECT_NE(text.find("settings and your progress are saved"), std::string::npos);
  EXPECT_NE(text.find("Start Velmora Language again"), std::string::npos);
}

}  // namespace
