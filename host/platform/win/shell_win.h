#pragma once
// Services of the Windows shell that need no window of the program's own:
// opening a link in the default browser and the single-instance guard.
#include <functional>
#include <string>

namespace vl::win {

// Hands a web address to the shell ("open", as a click on a link would).
// Only absolute http and https addresses are handed on (isOpenableWebAddress):
// ShellExecuteW starts whatever program is associated with any other scheme
// or with a file path. `shellOpen` does the handing on (ShellExecuteW with
// the UTF-16 address by default) and says whether the shell took it; the
// calling thread has COM initialized, as the window thread has.
using ShellOpen = std::function<bool(const std::wstring& address)>;
bool openWebAddress(const std::string& address, const ShellOpen& shellOpen = {});

// The window class of the app's main window; the second copy of the program
// looks for it to bring the first one forward.
inline constexpr const wchar_t* kWindowClass = L"app.velmora.Language";
// The guard's mutex: one per signed-in user and session.
inline constexpr const wchar_t* kInstanceMutex = L"Local\\app.velmora.Language.instance";

// Held for the life of the first copy of the program: a named mutex, which
// the system releases when the process ends however it ends.
class SingleInstance {
 public:
  explicit SingleInstance(const wchar_t* name = kInstanceMutex);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;
  // False when another copy holds the guard already (this one should bring
  // that copy's window forward and end).
  bool first() const { return first_; }

 private:
  void* mutex_ = nullptr;
  bool first_ = true;
};

// Brings the first copy's window (of class `windowClass`) to the front,
// restored when it was minimized. The call returns at once (the window's own
// thread does the showing); false when no such window exists yet.
bool bringForward(const wchar_t* windowClass = kWindowClass);

}  // namespace vl::win
