#pragma once
// Forced into the shared host tests when they are built for Windows: the few
// POSIX calls they use that the MinGW runtime names differently.
#ifdef _WIN32
#include <process.h>
#include <stdlib.h>

inline int setenv(const char* name, const char* value, int overwrite) {
  if (!overwrite && getenv(name)) return 0;
  return _putenv_s(name, value);
}
inline int unsetenv(const char* name) { return _putenv_s(name, ""); }
#endif
