#pragma once
// The second copy of the program in the single-instance test (main.cpp).
inline constexpr const char* kInstanceProbe = "--instance-probe";
inline constexpr const wchar_t* kProbeWindowClass = L"VelmoraInstanceTestWindow";
enum ProbeStatus { kProbeFirst = 10, kProbeBroughtForward = 11, kProbeNoWindow = 12 };
