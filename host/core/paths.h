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

}  // namespace vl
