// The Windows tests' entry. Started with "--instance-probe", the program is
// the second copy of the app for the single-instance test instead: it takes
// the guard, brings the first copy's window forward when the guard is taken,
// and says which through its exit status.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/win/shell_win.h"
#include "probe.h"

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], kInstanceProbe) == 0) {
    std::wstring name(argv[2], argv[2] + std::strlen(argv[2]));
    vl::win::SingleInstance guard(name.c_str());
    if (guard.first()) return kProbeFirst;
    return vl::win::bringForward(kProbeWindowClass) ? kProbeBroughtForward : kProbeNoWindow;
  }
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
