#pragma once
// Text at the Windows API boundary: the host keeps every text, paths
// included, as UTF-8; the system's wide ("W") functions take UTF-16.
#include <string>
#include <string_view>

namespace vl::win {

// UTF-8 to UTF-16 and back. Ill-formed input becomes U+FFFD, never a
// different valid name.
std::wstring toWide(std::string_view utf8);
std::string toUtf8(std::wstring_view wide);

// An environment variable as UTF-8 (read through the wide environment, so a
// home folder with Persian letters survives); empty when unset.
std::string environment(const char* name);

// The system's message for an error code (GetLastError), in English when the
// system has it, without the trailing line break; "error N" otherwise.
std::string errorText(unsigned long code);

}  // namespace vl::win
