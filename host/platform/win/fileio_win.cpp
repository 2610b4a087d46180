// The file operations of core/fileio.h with Win32 semantics: every path is
// UTF-8 in the host and goes to the wide ("W") functions, so a home folder
// with Persian letters and spaces works the same as any other.
#include "core/fileio.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <set>
#include <utility>

#include "platform/win/utf16.h"

namespace vl {

namespace {

constexpr const char* kTempMarker = ".tmp-";
constexpr size_t kTempRandomChars = 6;

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// The length of a path's root: "C:\" (3), "C:" (2), "\\server\share\"
// (through the share's separator), "\" (1), or 0 for a relative path.
size_t rootLength(const std::string& path) {
  if (path.size() >= 2 && path[1] == ':') return path.size() >= 3 && isSeparator(path[2]) ? 3 : 2;
  if (path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1])) {
    size_t server = path.find_first_of("\\/", 2);
    if (server == std::string::npos) return path.size();
    size_t share = path.find_first_of("\\/", server + 1);
    return share == std::string::npos ? path.size() : share + 1;
  }
  return !path.empty() && isSeparator(path[0]) ? 1 : 0;
}

std::string folderOf(const std::string& path) {
  const size_t root = rootLength(path);
  size_t cut = path.find_last_of("\\/");
  if (cut == std::string::npos || cut + 1 < root) return root > 0 ? path.substr(0, root) : std::string(".");
  if (cut < root) return path.substr(0, root);
  return path.substr(0, cut);
}

std::string nameOf(const std::string& path) {
  size_t cut = path.find_last_of("\\/:");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string joinPath(const std::string& dir, const std::string& name) {
  if (dir.empty() || dir == ".") return name;
  return isSeparator(dir.back()) ? dir + name : dir + "\\" + name;
}

std::string tempPrefix(const std::string& name) { return "." + name + kTempMarker; }

std::string sizeText(std::size_t bytes) {
  if (bytes % (std::size_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MB";
  return std::to_string(bytes) + " bytes";
}

bool missingError(DWORD err) {
  return err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND || err == ERROR_INVALID_NAME ||
         err == ERROR_BAD_NETPATH || err == ERROR_NOT_READY;
}

// A device or a pipe namespace name (\\.\pipe\x, \\?\GLOBALROOT\...) is never
// a file of ours; neither is a reserved DOS name such as NUL or CON.
bool namesADevice(const std::string& path) {
  if (path.rfind("\\\\.\\", 0) == 0 || path.rfind("//./", 0) == 0) return true;
  std::string base = nameOf(path);
  base = base.substr(0, base.find('.'));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  std::transform(base.begin(), base.end(), base.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  static const std::set<std::string> reserved = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$", "COM1", "COM2",
                                                 "COM3", "COM4", "COM5", "COM6", "COM7", "COM8", "COM9", "LPT1",
                                                 "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};
  return reserved.count(base) > 0;
}

struct Handle {
  HANDLE h = INVALID_HANDLE_VALUE;
  ~Handle() {
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
  bool close() {
    bool ok = CloseHandle(h) != 0;
    h = INVALID_HANDLE_VALUE;
    return ok;
  }
};

bool writeAll(HANDLE h, std::string_view content) {
  const char* p = content.data();
  size_t left = content.size();
  while (left > 0) {
    DWORD chunk = static_cast<DWORD>(std::min<size_t>(left, 1u << 30));
    DWORD written = 0;
    if (!WriteFile(h, p, chunk, &written, nullptr)) return false;
    if (written == 0) {
      SetLastError(ERROR_DISK_FULL);
      return false;
    }
    p += written;
    left -= written;
  }
  return true;
}

// Six letters and digits for a temporary file's name: not secret, only
// unlikely to meet a name another copy of the program picks at once.
std::string randomChars() {
  static std::atomic<std::uint64_t> counter{0};
  static const char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  LARGE_INTEGER now{};
  QueryPerformanceCounter(&now);
  std::uint64_t x = static_cast<std::uint64_t>(now.QuadPart) ^ (std::uint64_t{GetCurrentProcessId()} << 32) ^
                    (++counter * 0x9E3779B97F4A7C15ull);
  std::string out;
  for (size_t i = 0; i < kTempRandomChars; ++i) {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdull;
    x ^= x >> 29;
    out += alphabet[x % 62];
  }
  return out;
}

// Writes `content` to a new temporary file beside `target`, flushes it and
// moves it over `target` in one step; `path` is the name the caller gave,
// for messages. MoveFileExW replaces whatever entry has the target's name (a
// link there is replaced, not followed).
bool writeThenMove(const std::string& path, const std::string& target, DWORD keep, std::string_view content,
                   std::string* error) {
  auto fail = [&](const std::string& what, DWORD err) {
    if (error) *error = what + " " + path + ": " + win::errorText(err);
    return false;
  };
  const std::wstring wtarget = win::toWide(target);
  const std::string dir = folderOf(target);
  const std::string prefix = tempPrefix(nameOf(target));
  std::wstring wtemp;
  Handle file;
  for (int attempt = 0; attempt < 16 && file.h == INVALID_HANDLE_VALUE; ++attempt) {
    wtemp = win::toWide(joinPath(dir, prefix + randomChars()));
    file.h = CreateFileW(wtemp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL | keep, nullptr);
    if (file.h == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
  }
  if (file.h == INVALID_HANDLE_VALUE) return fail("cannot create", GetLastError());
  bool ok = writeAll(file.h, content) && FlushFileBuffers(file.h);
  DWORD err = ok ? 0 : GetLastError();
  if (!file.close() && ok) {
    ok = false;
    err = GetLastError();
  }
  // The rename replaces the file in one step and returns once it is on disk.
  if (ok && MoveFileExW(wtemp.c_str(), wtarget.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return true;
  if (ok) err = GetLastError();
  DeleteFileW(wtemp.c_str());
  return fail("cannot write", err);
}

}  // namespace

FileRead readRegularFile(const std::string& path, std::size_t maxBytes) {
  FileRead r;
  auto refuse = [&](std::string why) {
    r.kind = FileRead::Refused;
    r.reason = std::move(why);
    return r;
  };
  if (namesADevice(path)) return refuse("not a regular file");
  const std::wstring wpath = win::toWide(path);
  // Look before opening, so a folder or a device is never even opened; look
  // again at what was opened, in case the path changed in between.
  WIN32_FILE_ATTRIBUTE_DATA info{};
  if (!GetFileAttributesExW(wpath.c_str(), GetFileExInfoStandard, &info)) {
    DWORD err = GetLastError();
    if (missingError(err)) return r;
    return refuse(win::errorText(err));
  }
  if (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) return refuse("not a regular file");
  Handle file;
  file.h = CreateFileW(wpath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file.h == INVALID_HANDLE_VALUE) {
    DWORD err = GetLastError();
    if (missingError(err)) return r;
    return refuse(win::errorText(err));
  }
  BY_HANDLE_FILE_INFORMATION opened{};
  if (GetFileType(file.h) != FILE_TYPE_DISK || !GetFileInformationByHandle(file.h, &opened) ||
      (opened.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    return refuse("not a regular file");
  const std::uint64_t size = (std::uint64_t{opened.nFileSizeHigh} << 32) | opened.nFileSizeLow;
  if (size > maxBytes) return refuse("larger than " + sizeText(maxBytes));
  // Read to the end, which may lie past the size seen above if the file grows
  // meanwhile, but never past the limit.
  std::string text;
  text.resize(static_cast<size_t>(size) + 1);
  size_t used = 0;
  for (;;) {
    if (used == text.size()) {
      if (text.size() > maxBytes) return refuse("larger than " + sizeText(maxBytes));
      text.resize(std::min(text.size() * 2 + 4096, maxBytes + 1));
    }
    DWORD n = 0;
    DWORD want = static_cast<DWORD>(std::min<size_t>(text.size() - used, 1u << 30));
    if (!ReadFile(file.h, text.data() + used, want, &n, nullptr)) return refuse(win::errorText(GetLastError()));
    if (n == 0) break;
    used += n;
  }
  if (used > maxBytes) return refuse("larger than " + sizeText(maxBytes));
  text.resize(used);
  r.kind = FileRead::Ok;
  r.text = std::move(text);
  return r;
}

std::optional<std::string> readFile(const std::string& path) {
  FileRead r = readRegularFile(path);
  if (r.kind != FileRead::Ok) return std::nullopt;
  return std::move(r.text);
}

std::string resolveLinks(const std::string& path) {
  const std::wstring wpath = win::toWide(path);
  DWORD attributes = GetFileAttributesW(wpath.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return path;
  // A symbolic link or a junction: the system follows the whole chain.
  Handle h;
  h.h = CreateFileW(wpath.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h.h == INVALID_HANDLE_VALUE) return path;  // dangling: the path as written
  std::wstring final(MAX_PATH, L'\0');
  DWORD n = GetFinalPathNameByHandleW(h.h, final.data(), static_cast<DWORD>(final.size()), FILE_NAME_NORMALIZED);
  if (n >= final.size()) {
    final.resize(n + 1);
    n = GetFinalPathNameByHandleW(h.h, final.data(), static_cast<DWORD>(final.size()), FILE_NAME_NORMALIZED);
  }
  if (n == 0 || n >= final.size()) return path;
  final.resize(n);
  if (final.rfind(L"\\\\?\\UNC\\", 0) == 0) final = L"\\\\" + final.substr(8);
  else if (final.rfind(L"\\\\?\\", 0) == 0) final = final.substr(4);
  return win::toUtf8(final);
}

bool writeFileAtomic(const std::string& path, std::string_view content, unsigned /*mode*/, std::string* error) {
  // Windows has no permission bits to carry over; the attributes that say how
  // the file is shown (hidden, system, not indexed) are kept, and a read-only
  // file stays as it is: replacing it fails, as it does for every program.
  auto fail = [&](const std::string& what, DWORD err) {
    if (error) *error = what + " " + path + ": " + win::errorText(err);
    return false;
  };
  if (namesADevice(path)) {
    if (error) *error = "cannot write " + path + ": not a regular file";
    return false;
  }
  const std::string target = resolveLinks(path);
  const std::wstring wtarget = win::toWide(target);
  DWORD keep = 0;
  WIN32_FILE_ATTRIBUTE_DATA info{};
  if (GetFileAttributesExW(wtarget.c_str(), GetFileExInfoStandard, &info)) {
    if (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) {
      if (error) *error = "cannot write " + path + ": not a regular file";
      return false;
    }
    // Windows refuses to replace it; said here as well, so that the outcome
    // does not hang on the file system underneath.
    if (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) return fail("cannot write", ERROR_ACCESS_DENIED);
    keep = info.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
  } else if (DWORD err = GetLastError(); err != ERROR_FILE_NOT_FOUND) {
    return fail("cannot write", err);
  }
  return writeThenMove(path, target, keep, content, error);
}

bool replaceFileAtomic(const std::string& path, std::string_view content, unsigned /*mode*/, std::string* error,
                       std::string* replacedLink) {
  if (replacedLink) replacedLink->clear();
  if (namesADevice(path)) {
    if (error) *error = "cannot write " + path + ": not a regular file";
    return false;
  }
  const std::wstring wpath = win::toWide(path);
  DWORD attrs = GetFileAttributesW(wpath.c_str());
  if (attrs != INVALID_FILE_ATTRIBUTES) {
    if (attrs & FILE_ATTRIBUTE_REPARSE_POINT) {
      // A link (or junction) at the name: the move below replaces the link
      // itself; where it pointed is only reported.
      if (replacedLink) *replacedLink = resolveLinks(path);
    } else if (attrs & FILE_ATTRIBUTE_DIRECTORY) {
      if (error) *error = "cannot write " + path + ": not a regular file";
      return false;
    }
  }
  return writeThenMove(path, path, 0, content, error);
}

FileIdentity identityOf(const std::string& path) {
  FileIdentity id;
  Handle h;
  h.h = CreateFileW(win::toWide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h.h == INVALID_HANDLE_VALUE) return id;
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(h.h, &info)) return id;
  id.exists = true;
  id.device = info.dwVolumeSerialNumber;
  id.inode = (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  id.size = static_cast<long long>((static_cast<unsigned long long>(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
  id.mtimeNs = static_cast<long long>(
      (static_cast<unsigned long long>(info.ftLastWriteTime.dwHighDateTime) << 32) | info.ftLastWriteTime.dwLowDateTime);
  id.ctimeNs = static_cast<long long>(info.nNumberOfLinks);  // a second name (a kept copy) changes it too
  return id;
}

std::optional<std::string> keepDamagedCopy(const std::string& path, const std::string* knownContent,
                                           std::string& error) {
  const std::string target = resolveLinks(path);
  const FileIdentity original = identityOf(target);
  if (!original.exists) {
    error = "cannot keep " + path + ": it no longer exists";
    return std::nullopt;
  }
  const std::string dir = folderOf(target);
  const std::string prefix = nameOf(target) + ".damaged-";
  // A copy kept earlier of this same file (a second name of it) is reused.
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileExW(win::toWide(joinPath(dir, prefix + "*")).c_str(), FindExInfoBasic, &found,
                                   FindExSearchNameMatch, nullptr, 0);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::string entry = joinPath(dir, win::toUtf8(found.cFileName));
      const FileIdentity other = identityOf(entry);
      if (other.exists && other.device == original.device && other.inode == original.inode) {
        FindClose(search);
        return entry;
      }
    } while (FindNextFileW(search, &found));
    FindClose(search);
  }
  SYSTEMTIME t{};
  GetLocalTime(&t);
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04u%02u%02u-%02u%02u%02u", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
                t.wSecond);
  std::string copy = joinPath(dir, prefix + stamp);
  for (int n = 2; GetFileAttributesW(win::toWide(copy).c_str()) != INVALID_FILE_ATTRIBUTES && n < 100; ++n)
    copy = joinPath(dir, prefix + stamp + "-" + std::to_string(n));
  if (CreateHardLinkW(win::toWide(copy).c_str(), win::toWide(target).c_str(), nullptr)) return copy;
  const DWORD linkErr = GetLastError();
  if (knownContent && writeThenMove(copy, copy, 0, *knownContent, &error)) return copy;
  if (!knownContent) error = "cannot keep " + path + ": " + win::errorText(linkErr);
  return std::nullopt;
}

int removeStaleTemporaries(const std::string& path, std::chrono::seconds olderThan) {
  // Only files of the program's own name pattern, in folders of the
  // learner's own (the profile), so the owner needs no look.
  std::set<std::pair<std::string, std::string>> places;  // (folder, file name)
  for (const std::string& p : {path, resolveLinks(path)}) places.emplace(folderOf(p), nameOf(p));
  FILETIME nowFt{};
  GetSystemTimeAsFileTime(&nowFt);
  const std::uint64_t now = (std::uint64_t{nowFt.dwHighDateTime} << 32) | nowFt.dwLowDateTime;
  const std::uint64_t cutoff = now - static_cast<std::uint64_t>(olderThan.count()) * 10000000ull;
  int removed = 0;
  for (const auto& [dir, name] : places) {
    const std::string prefix = tempPrefix(name);
    const std::wstring pattern = win::toWide(joinPath(dir, prefix + "*"));
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) continue;
    do {
      const std::string entry = win::toUtf8(found.cFileName);
      if (entry.size() != prefix.size() + kTempRandomChars || entry.compare(0, prefix.size(), prefix) != 0) continue;
      bool random = true;
      for (char c : entry.substr(prefix.size()))
        random = random && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'));
      if (!random) continue;
      if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) continue;
      const std::uint64_t changed =
          (std::uint64_t{found.ftLastWriteTime.dwHighDateTime} << 32) | found.ftLastWriteTime.dwLowDateTime;
      if (changed > cutoff) continue;
      if (DeleteFileW(win::toWide(joinPath(dir, entry)).c_str())) ++removed;
    } while (FindNextFileW(search, &found));
    FindClose(search);
  }
  return removed;
}

bool makeDirs(const std::string& path, unsigned /*mode*/) {
  auto isDir = [](const std::string& p) {
    DWORD a = GetFileAttributesW(win::toWide(p).c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
  };
  if (path.empty()) return false;
  // Each folder below the root in turn, the root itself never created.
  for (size_t at = rootLength(path); at <= path.size(); ++at) {
    if (at != path.size() && !isSeparator(path[at])) continue;
    const std::string part = path.substr(0, at);
    if (part.empty() || isSeparator(part.back()) || isDir(part)) continue;
    if (!CreateDirectoryW(win::toWide(part).c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return false;
  }
  return isDir(path);
}

}  // namespace vl
