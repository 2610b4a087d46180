#pragma once
// Where saved books go on this desktop.
#include <string>
#include <vector>

namespace vl {

// Candidate folders for a saved file, most preferred first: the desktop's
// download folder (which follows the learner's language and user-dirs.dirs),
// then "Downloads" in the home folder, then the home folder itself. Empty
// when no home folder can be determined.
std::vector<std::string> downloadFolders();

}  // namespace vl
