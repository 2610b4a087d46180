#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace vl {

// The whole content of a file, or nothing when it cannot be read.
std::optional<std::string> readFile(const std::string& path);

// Replaces `path` with `content` atomically: a temporary file in the same
// folder is written, flushed to disk and renamed over the target, so a crash
// or a full disk never leaves a half-written file behind. Returns false (and
// leaves the previous file untouched) on any failure; `error`, when given,
// then receives the system's message for it.
bool writeFileAtomic(const std::string& path, std::string_view content, unsigned mode = 0644,
                     std::string* error = nullptr);

// Creates a folder and any missing parents. Returns true when it exists afterwards.
bool makeDirs(const std::string& path, unsigned mode = 0755);

}  // namespace vl
