#pragma once
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vl {

// Files larger than this are not ours to read whole into memory.
inline constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;

// The outcome of reading a file the program keeps in the home folder.
struct FileRead {
  enum Kind { Missing, Ok, Refused } kind = Missing;
  std::string text;    // the content when Ok
  std::string reason;  // why it was refused, for one log line
};

// Reads `path` (following links) when it is a regular file of at most
// `maxBytes`. Anything else is refused without reading from it: a FIFO never
// blocks the caller, a device never streams forever. Nothing at the path, or
// a dangling link, is Missing.
FileRead readRegularFile(const std::string& path, std::size_t maxBytes = kMaxFileBytes);

// The whole content of a regular file, or nothing when it cannot be read.
std::optional<std::string> readFile(const std::string& path);

// The file a path finally names once symbolic links on it are followed (the
// path itself when it is not a link). Relative link texts are taken from the
// link's own folder. A chain of more than 40 links gives the path unchanged.
std::string resolveLinks(const std::string& path);

// Replaces the file `path` names with `content` atomically: a temporary file
// is written in the folder of the file the path finally names (links
// followed), flushed to disk and renamed over it there, so a link stays a link
// and its target gets the new content, and a crash or a full disk never leaves
// a half-written file behind. An existing file keeps its permission bits, plus
// read and write for its owner (a file the program cannot read back would
// lose everything at the next start); a new one gets `mode`. Returns false
// (and leaves the previous file untouched) on any failure, and when the path
// names something other than a regular file; `error`, when given, then
// receives the reason.
bool writeFileAtomic(const std::string& path, std::string_view content, unsigned mode = 0644,
                     std::string* error = nullptr);

// The same for a file the program hands to the learner (an exported book)
// in a folder others may write to: nothing at `path` is followed. A link
// there is replaced by the new file, never written through (`replacedLink`,
// when given, receives the text of such a link; it is left empty otherwise);
// an existing file is replaced, never written into. In a shared folder with
// the sticky bit the system refuses to replace another user's entry, and so
// does this function. The new file gets `mode`.
bool replaceFileAtomic(const std::string& path, std::string_view content, unsigned mode = 0644,
                       std::string* error = nullptr, std::string* replacedLink = nullptr);

// Who a file is, to tell whether someone else replaced or changed it since
// it was last read or written: device, inode, size and change times.
struct FileIdentity {
  bool exists = false;
  unsigned long long device = 0, inode = 0;
  long long size = 0, mtimeNs = 0, ctimeNs = 0;
  bool operator==(const FileIdentity&) const = default;
};
// Of the file `path` finally names (links followed); exists false when there is none.
FileIdentity identityOf(const std::string& path);

// Keeps what sits at `path` (the file it finally names) under a name of its
// own beside it, "<name>.damaged-YYYYMMDD-HHMMSS", before the program writes
// over it: a second name for the same file (a hard link, so even a file the
// program cannot read is kept whole), else, when `knownContent` is given, a
// new file of those bytes. A copy already kept of the same file is reused
// rather than made again. The copy's path, or nothing with `error` set.
std::optional<std::string> keepDamagedCopy(const std::string& path, const std::string* knownContent,
                                           std::string& error);

// Removes temporary files that writeFileAtomic left for `path` when the
// program died mid-write: only names of its own pattern, only regular files
// of this user last changed longer than `olderThan` ago (a save under way in
// another copy of the program keeps its file), only in the folders of the
// path and of the file it finally names. Returns how many were removed.
int removeStaleTemporaries(const std::string& path, std::chrono::seconds olderThan = std::chrono::seconds(60));

// Creates a folder and any missing parents. Returns true when it exists afterwards.
bool makeDirs(const std::string& path, unsigned mode = 0755);

}  // namespace vl
