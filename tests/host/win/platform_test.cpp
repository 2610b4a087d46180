// The Windows services that need no web view: links handed to the shell, the
// single-instance guard, and the fonts check.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "platform/app_window.h"
#include "platform/win/shell_win.h"
#include "platform/win/utf16.h"
#include "probe.h"

using Names = std::vector<std::string>;

TEST(WinLinks, OnlyWebAddressesReachTheShellAsUtf16) {
  struct Case {
    std::string address;
    std::wstring handed;  // empty: refused
  } cases[] = {
      {"https://velmora.app/app?id=velmora-language", L"https://velmora.app/app?id=velmora-language"},
      {"HTTP://example.org/\xD9\x81\xD8\xA7", L"HTTP://example.org/\u0641\u0627"},
      {"file:///C:/Windows/System32/calc.exe", L""},
      {"C:\\Windows\\System32\\calc.exe", L""},
      {"\\\\server\\share\\x.exe", L""},
      {"ms-settings:privacy", L""},
      {"javascript:alert(1)", L""},
      {"https://", L""},
      {"https://example.org/a b", L""},
  };
  for (const auto& c : cases) {
    std::vector<std::wstring> seen;
    // The callback takes the place of the shell, so nothing is launched and each string that would
    // be handed over is recorded.
    const bool opened = vl::win::openWebAddress(c.address, [&](const std::wstring& w) {
      seen.push_back(w);
      return true;
    });
    EXPECT_EQ(opened, !c.handed.empty()) << c.address;
    // Comparing the whole list also catches a second hand-over, or one made for an address that is
    // then reported as refused.
    EXPECT_EQ(seen, c.handed.empty() ? std::vector<std::wstring>{} : std::vector<std::wstring>{c.handed}) << c.address;
  }
}

namespace {

std::wstring uniqueMutexName() {
  static int n = 0;
  // The process id keeps parallel runs apart and the counter keeps the tests of one run apart, so
  // no guard meets another test's mutex.
  return L"Local\\app.velmora.Language.test-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++n);
}

// Runs this program as the second copy (main.cpp) and returns its exit status,
// pumping this thread's window messages meanwhile.
DWORD runProbe(const std::wstring& mutexName) {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  // The quoted path becomes argv[0], the flag argv[1] and the name argv[2], as main.cpp expects;
  // the name is unquoted, so it must hold no spaces.
  std::wstring command = L"\"" + std::wstring(self) + L"\" --instance-probe " + mutexName;
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  // CreateProcessW may write to the command line, hence the mutable buffer. The 0 returned on
  // failure is no ProbeStatus (10 to 12), so the caller's expectation fails.
  if (!CreateProcessW(self, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return 0;
  for (;;) {
    // WAIT_OBJECT_0 + 1 means messages are waiting; the probe's end or 30 seconds without either
    // leaves the loop. After a timeout the exit code reads STILL_ACTIVE (259), which also matches
    // no ProbeStatus.
    DWORD woke = MsgWaitForMultipleObjects(1, &pi.hProcess, FALSE, 30000, QS_ALLINPUT);
    if (woke != WAIT_OBJECT_0 + 1) break;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }
  DWORD status = 0;
  GetExitCodeProcess(pi.hProcess, &status);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return status;
}

void pumpFor(DWORD ms) {
  const ULONGLONG end = GetTickCount64() + ms;
  while (GetTickCount64() < end) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    Sleep(10);
  }
}

}  // namespace

TEST(WinSingleInstance, TheGuardIsHeldUntilTheFirstCopyEnds) {
  const std::wstring name = uniqueMutexName();
  {
    vl::win::SingleInstance first(name.c_str());
    EXPECT_TRUE(first.first());
    vl::win::SingleInstance second(name.c_str());
    EXPECT_FALSE(second.first()) << "a second guard in this process";
    // The probe finds the guard taken and then no window of its class, hence kProbeNoWindow.
    EXPECT_EQ(runProbe(name), static_cast<DWORD>(kProbeNoWindow)) << "another process sees the guard taken";
  }
  EXPECT_EQ(runProbe(name), static_cast<DWORD>(kProbeFirst)) << "released with the first copy";
  vl::win::SingleInstance again(name.c_str());
  EXPECT_TRUE(again.first());
}

TEST(WinSingleInstance, TheSecondCopyBringsTheFirstWindowForward) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = kProbeWindowClass;
  RegisterClassW(&wc);
  HWND window = CreateWindowExW(0, kProbeWindowClass, L"Velmora", WS_OVERLAPPEDWINDOW, 0, 0, 320, 240, nullptr,
                                nullptr, wc.hInstance, nullptr);
  if (!window) GTEST_SKIP() << "no window can be made here (Wine without a display)";
  // Starting minimised makes the probe's effect visible: IsIconic must turn from true to false.
  ShowWindow(window, SW_SHOWMINNOACTIVE);
  pumpFor(200);
  ASSERT_TRUE(IsIconic(window));
  const std::wstring name = uniqueMutexName();
  vl::win::SingleInstance first(name.c_str());
  ASSERT_TRUE(first.first());
  EXPECT_EQ(runProbe(name), static_cast<DWORD>(kProbeBroughtForward));
  // The restore may still be in progress when the probe exits, so messages are pumped for up to
  // 100 rounds of about 20 ms.
  for (int i = 0; i < 100 && IsIconic(window); ++i) pumpFor(20);
  EXPECT_FALSE(IsIconic(window)) << "restored by the second copy";
  EXPECT_TRUE(IsWindowVisible(window));
  DestroyWindow(window);
}

TEST(WinFonts, InstalledFamiliesByExactNameInTheOrderAsked) {
  const std::string ttf = VL_FIXTURE_TTF;
  if (ttf.empty()) GTEST_SKIP() << "no TrueType face to add (fonts-dejavu-core)";
  // The face is read from the Unix side through Wine's Z: drive.
  const std::wstring file = L"Z:" + vl::win::toWide(ttf);
  // FR_PRIVATE shows the face to this process only; the removal below must pass the same flags.
  ASSERT_GT(AddFontResourceExW(file.c_str(), FR_PRIVATE, nullptr), 0);
  // Matching ignores case, yet each name comes back spelt as asked, so both spellings are kept.
  EXPECT_EQ(vl::installedFontFamilies({"Velmora No Such Family", "DejaVu Sans", "DEJAVU SANS", "Segoe UI Velmora"}),
            (Names{"DejaVu Sans", "DEJAVU SANS"}));
  EXPECT_EQ(vl::installedFontFamilies({"", "DejaVu", "DejaVu Sans,Inter", "DejaVu Sans\n", "@DejaVu Sans"}), Names{});
  Names many(vl::kFontFamiliesAsked, "Velmora No Such Family");
  // The real family stands one place past the kFontFamiliesAsked limit, so it must not be found.
  many.push_back("DejaVu Sans");
  EXPECT_EQ(vl::installedFontFamilies(many), Names{});
  EXPECT_EQ(vl::installedFontFamilies({std::string(vl::kFontFamilyNameMax + 1, 'V')}), Names{});
  RemoveFontResourceExW(file.c_str(), FR_PRIVATE, nullptr);
}
