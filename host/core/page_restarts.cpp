/*
 * Limits how often the page is reloaded by keeping the times of its recent ends, oldest first.
 * Calls must pass times that do not go backwards, since only the front is checked for age.
 */
#include "core/page_restarts.h"

namespace vl {

bool PageRestarts::allow(Clock::time_point now) {
  while (!ends_.empty() && now - ends_.front() >= window_) ends_.pop_front();
  ends_.push_back(now);
  // The end just recorded counts too: with a limit of 3, two ends are allowed and the third within
  // the window is not.
  return ends_.size() < limit_;
}

const char* pageFailureText() {
  return "The app's page stopped working several times in a row, so it was not started again.\n"
         "\n"
         "Your settings and your progress are saved.\n"
         "\n"
         "What you can do:\n"
         "  \xE2\x80\xA2 Start Velmora Language again.\n"
         "  \xE2\x80\xA2 If it stops while words are spoken, switch the voice to the system's voice\n"
         "    (the speaker button at the top of the window) and update the system:\n"
         "    sudo apt update && sudo apt upgrade\n"
         "  \xE2\x80\xA2 Should it keep happening, start it from a terminal (velmora-language) and send\n"
         "    the last lines it prints to the maker.";
}

}  // namespace vl
