#pragma once
#include <string>

namespace vl {

// The learner's home folder: USERPROFILE when set and non-empty, otherwise
// HOME, otherwise the password database's entry.
std::string homeDir();

// The web view's data folder: LOCALAPPDATA/VelmoraLanguage when LOCALAPPDATA
// is set, otherwise $XDG_DATA_HOME (default ~/.local/share)/VelmoraLanguage.
std::string dataDir();

// Paths of the settings and progress files inside `home` ("" gives bare names).
std::string configPathIn(const std::string& home);
std::string progressPathIn(const std::string& home);

// The name under which one running copy of the program per home folder is
// known on the desktop session: the app id and a digest of the home
// folder's full path, so copies with different homes (another user, a test)
// run side by side while two on the same files do not.
std::string instanceIdFor(const std::string& home);

}  // namespace vl
