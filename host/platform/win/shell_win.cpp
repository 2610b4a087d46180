#include "platform/win/shell_win.h"

#include <windows.h>
#include <shellapi.h>

#include "core/open_url.h"
#include "platform/win/utf16.h"

namespace vl::win {

bool openWebAddress(const std::string& address, const ShellOpen& shellOpen) {
  if (!isOpenableWebAddress(address)) return false;
  const std::wstring wide = toWide(address);
  if (shellOpen) return shellOpen(wide);
  auto result = reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  return result > 32;
}

SingleInstance::SingleInstance(const wchar_t* name) {
  HANDLE mutex = CreateMutexW(nullptr, FALSE, name);
  // Another copy made it first; a mutex that cannot be made at all (a name
  // taken by another kind of object) does not keep the program from starting.
  first_ = !(mutex && GetLastError() == ERROR_ALREADY_EXISTS);
  mutex_ = mutex;
}

SingleInstance::~SingleInstance() {
  if (mutex_) CloseHandle(static_cast<HANDLE>(mutex_));
}

bool bringForward(const wchar_t* windowClass) {
  HWND window = FindWindowW(windowClass, nullptr);
  if (!window) return false;
  // The window belongs to another process: the asynchronous forms never wait
  // on its thread. The starting copy may take the foreground (it was just
  // started by the learner), so it hands that on.
  if (IsIconic(window)) ShowWindowAsync(window, SW_RESTORE);
  else ShowWindowAsync(window, SW_SHOW);
  SetForegroundWindow(window);
  return true;
}

}  // namespace vl::win
