// The fonts check on Windows: GDI's list of installed families, by exact
// family name (GDI compares without regard to case).
#include <windows.h>

#include <algorithm>

#include "platform/app_window.h"
#include "platform/win/utf16.h"

namespace vl {

namespace {

int CALLBACK noteFamily(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;  // one face is enough
}

bool fontFamilyInstalled(const std::string& family) {
  const std::wstring name = win::toWide(family);
  if (name.empty() || name.size() >= LF_FACESIZE) return false;
  LOGFONTW pattern{};
  pattern.lfCharSet = DEFAULT_CHARSET;
  std::copy(name.begin(), name.end(), pattern.lfFaceName);
  bool found = false;
  HDC screen = GetDC(nullptr);
  if (!screen) return false;
  EnumFontFamiliesExW(screen, &pattern, noteFamily, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, screen);
  return found;
}

}  // namespace

bool captionIconFontInstalled() {
  return fontFamilyInstalled("Segoe Fluent Icons") || fontFamilyInstalled("Segoe MDL2 Assets");
}

std::vector<std::string> installedFontFamilies(const std::vector<std::string>& families) {
  std::vector<std::string> installed;
  for (size_t i = 0; i < families.size() && i < kFontFamiliesAsked; ++i) {
    const std::string& family = families[i];
    // A name with a control character or a nul is no family name; "@" starts
    // GDI's vertical forms of a family.
    const bool plain = !family.empty() && family.size() <= kFontFamilyNameMax && family[0] != '@' &&
                       std::none_of(family.begin(), family.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
    if (plain && fontFamilyInstalled(family)) installed.push_back(family);
  }
  return installed;
}

}  // namespace vl
