/*
 * Reads whole files under a size limit and replaces files so that other readers see either the old
 * bytes or the new ones. Both replacing functions first check what sits at the destination, then
 * leave the work to renameInto, which fills a temporary file beside it and renames that into
 * place; they differ in whether links are resolved beforehand. removeStaleTemporaries finds
 * leftovers by the naming pattern renameInto uses, so the two must change together. No state is
 * kept between calls apart from the file system itself.
 */
#include "core/fileio.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <set>
#include <utility>

namespace vl {

namespace fs = std::filesystem;

namespace {

constexpr const char* kTempMarker = ".tmp-";
// Must equal the number of X's renameInto puts in its template, because the cleanup compares whole
// name lengths.
constexpr size_t kTempRandomChars = 6;  // the XXXXXX of mkstemp

// A bare name such as "a.json" has no parent part and gives ".", so callers get a folder they can
// open.
std::string folderOf(const std::string& path) {
  fs::path p(path);
  return p.has_parent_path() ? p.parent_path().string() : std::string(".");
}

std::string nameOf(const std::string& path) { return fs::path(path).filename().string(); }

std::string tempPrefix(const std::string& name) { return "." + name + kTempMarker; }

// A write may take fewer bytes than asked, so the loop goes on from where the last one stopped.
// Empty content succeeds without a write. On failure errno is left for the caller to report.
bool writeAll(int fd, std::string_view content) {
  const char* p = content.data();
  size_t left = content.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

// Exact multiples of 1048576 are shown in MB, so the default limit reads "64 MB"; 1000 reads "1000
// bytes".
std::string sizeText(std::size_t bytes) {
  if (bytes % (std::size_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MB";
  return std::to_string(bytes) + " bytes";
}

}  // namespace

FileRead readRegularFile(const std::string& path, std::size_t maxBytes) {
  FileRead r;
  auto refuse = [&](std::string why) {
    r.kind = FileRead::Refused;
    r.reason = std::move(why);
    return r;
  };
  auto missing = [](int err) { return err == ENOENT || err == ENOTDIR; };
  // Look before opening, so a device is never even opened; look again at what
  // was opened, in case the path changed in between.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (missing(errno)) return r;
    return refuse(std::strerror(errno));
  }
  if (!S_ISREG(st.st_mode)) return refuse("not a regular file");
  if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) return refuse("larger than " + sizeText(maxBytes));
  // O_NONBLOCK keeps the open from waiting if a FIFO took the file's place after the check above,
  // and O_NOCTTY keeps a terminal from becoming the controlling one.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (missing(errno)) return r;
    return refuse(std::strerror(errno));
  }
  // Closes the descriptor on every return below, the refusals included.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  if (::fstat(fd, &st) != 0) return refuse(std::strerror(errno));
  if (!S_ISREG(st.st_mode)) return refuse("not a regular file");
  if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) return refuse("larger than " + sizeText(maxBytes));
  // Read to the end, which may lie past the size seen above if the file grows
  // meanwhile, but never past the limit.
  std::string text;
  // The extra byte leaves room for the read that finds the end: a 10-byte file gets 11 bytes, the
  // first read returns 10 and the next 0, with no growth.
  text.resize(static_cast<size_t>(st.st_size) + 1);
  size_t used = 0;
  for (;;) {
    if (used == text.size()) {
      // A full buffer longer than the limit proves that the file has at least one byte too many.
      if (text.size() > maxBytes) return refuse("larger than " + sizeText(maxBytes));
      // The cap of maxBytes + 1 tells a file exactly at the limit from a longer one. A file that
      // reports size 0 but has content starts with 1 byte and grows to 4098, if the limit allows.
      text.resize(std::min(text.size() * 2 + 4096, maxBytes + 1));
    }
    ssize_t n = ::read(fd, text.data() + used, text.size() - used);
    if (n < 0) {
      if (errno == EINTR) continue;
      return refuse(std::strerror(errno));
    }
    if (n == 0) break;
    used += static_cast<size_t>(n);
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
  std::string p = path;
  // Up to 40 passes follow a link and the last one finds what the chain ends at; a loop uses up
  // all the passes and falls out below.
  for (int hops = 0; hops <= 40; ++hops) {
    struct stat st {};
    // Nothing at the path also ends the walk, so a dangling link gives the name of its absent
    // target, which writeFileAtomic can then create.
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
    // The link's size is the length of its text, but some file systems report 0, hence the 255.
    // The extra byte makes a complete text shorter than the buffer.
    std::string target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    ssize_t n;
    // readlink cuts a long text without an error, so a result that fills the buffer may be
    // incomplete and is read again with twice the room.
    while ((n = ::readlink(p.c_str(), target.data(), target.size())) >= static_cast<ssize_t>(target.size()))
      target.resize(target.size() * 2);
    if (n < 0) return p;
    target.resize(static_cast<size_t>(n));
    fs::path next(target);
    // A link /home/u/a with the text "b/c" leads to /home/u/b/c, whatever the current folder is.
    p = next.is_absolute() ? next.string() : (fs::path(folderOf(p)) / next).string();
  }
  return path;
}

namespace {

// Writes `content` to a new temporary file in the folder of `target`, flushes
// it and renames it over `target` (which the rename replaces as it is: a link
// there is replaced, not followed). Messages name `shown`.
bool renameInto(const std::string& target, const std::string& shown, std::string_view content, unsigned mode,
                std::string* error) {
  auto fail = [&](const std::string& what, int err) {
    if (error) *error = what + " " + shown + ": " + std::strerror(err);
    return false;
  };
  // The temporary must share the target's folder, since a rename cannot cross file systems.
  const std::string dir = folderOf(target);
  std::string tmpl = (fs::path(dir) / (tempPrefix(nameOf(target)) + "XXXXXX")).string();
  int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
  if (fd < 0) return fail("cannot create", errno);
  // fchmod sets the exact mode, which the umask does not narrow. The flush comes before the
  // rename, so that after a crash the target's name does not lead to unwritten data. The chain
  // stops at the first failure, whose errno is kept before close can change it.
  bool ok = ::fchmod(fd, static_cast<mode_t>(mode)) == 0 && writeAll(fd, content) && ::fsync(fd) == 0;
  int err = ok ? 0 : errno;
  // Some file systems report a failed write only at close; an earlier error takes precedence.
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok && ::rename(tmpl.c_str(), target.c_str()) == 0) {
    // Make the rename itself durable.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place, so failing to open the folder does not turn the save into
    // a failure.
    if (dfd >= 0) {
      ::fsync(dfd);
      ::close(dfd);
    }
    return true;
  }
  // Still ok here means that the rename failed; its errno is taken before unlink can overwrite it.
  if (ok) err = errno;
  ::unlink(tmpl.c_str());
  return fail("cannot write", err);
}

std::string readLinkText(const std::string& path) {
  std::string target(4096, '\0');
  ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
  if (n < 0) return {};
  target.resize(static_cast<size_t>(n));
  return target;
}

long long nanos(const timespec& t) { return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec; }

}  // namespace

bool writeFileAtomic(const std::string& path, std::string_view content, unsigned mode, std::string* error) {
  const std::string target = resolveLinks(path);
  struct stat st {};
  if (::lstat(target.c_str(), &st) == 0) {
    // A FIFO or a device at the end of the link is not replaced by a file,
    // nor is a loop of links.
    if (!S_ISREG(st.st_mode)) {
      if (error) *error = "cannot write " + path + ": not a regular file";
      return false;
    }
    // A file with mode 0444 becomes 0644, and one with 0640 keeps 0640; the caller's mode then
    // counts only for new files.
    mode = (st.st_mode & 0777) | 0600;
  } else if (errno != ENOENT) {
    if (error) *error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  return renameInto(target, path, content, mode, error);
}

bool replaceFileAtomic(const std::string& path, std::string_view content, unsigned mode, std::string* error,
                       std::string* replacedLink) {
  if (replacedLink) replacedLink->clear();
  struct stat st {};
  std::string link;
  if (::lstat(path.c_str(), &st) == 0) {
    if (S_ISLNK(st.st_mode)) {
      // Read now, because the rename below destroys the link.
      link = readLinkText(path);
    } else if (!S_ISREG(st.st_mode)) {
      if (error) *error = "cannot write " + path + ": something other than a file is in the way";
      return false;
    }
  } else if (errno != ENOENT) {
    if (error) *error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  if (!renameInto(path, path, content, mode, error)) return false;
  // Set only after the rename succeeded, so a failed call leaves it empty.
  if (replacedLink) *replacedLink = link;
  return true;
}

// Replacing a file by rename changes its inode, and writing in place changes its times. Any
// failure of stat, not just an absent file, gives exists == false.
FileIdentity identityOf(const std::string& path) {
  FileIdentity id;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return id;
  id.exists = true;
  id.device = st.st_dev;
  id.inode = st.st_ino;
  id.size = st.st_size;
  id.mtimeNs = nanos(st.st_mtim);
  id.ctimeNs = nanos(st.st_ctim);
  return id;
}

std::optional<std::string> keepDamagedCopy(const std::string& path, const std::string* knownContent,
                                           std::string& error) {
  const std::string target = resolveLinks(path);
  const std::string dir = folderOf(target);
  const std::string prefix = nameOf(target) + ".damaged-";
  struct stat own {};
  const bool exists = ::stat(target.c_str(), &own) == 0;
  if (!exists) {
    error = std::string("cannot keep a copy of ") + path + ": " + std::strerror(errno);
    return std::nullopt;
  }
  // A copy kept at an earlier start of the same damaged file.
  if (DIR* d = ::opendir(dir.c_str())) {
    std::optional<std::string> found;
    while (const dirent* e = ::readdir(d)) {
      std::string_view entry(e->d_name);
      if (entry.substr(0, prefix.size()) != prefix) continue;
      const std::string candidate = (fs::path(dir) / std::string(entry)).string();
      struct stat st {};
      if (::lstat(candidate.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
      // The same device and inode mean that the candidate is already a second name of this file,
      // so no bytes need comparing.
      bool same = st.st_dev == own.st_dev && st.st_ino == own.st_ino;
      // Comparing sizes first avoids reading candidates that cannot match.
      if (!same && knownContent && static_cast<size_t>(st.st_size) == knownContent->size()) {
        auto text = readFile(candidate);
        same = text && *text == *knownContent;
      }
      if (same) {
        found = candidate;
        break;
      }
    }
    ::closedir(d);
    if (found) return found;
  }
  char stamp[32];
  std::time_t now = std::time(nullptr);
  std::tm local {};
  ::localtime_r(&now, &local);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  int linkErr = 0;
  // Names already taken within the same second get a suffix: the plain stamp first, then "-2" up
  // to "-20".
  for (int n = 1; n <= 20; ++n) {
    std::string copy = (fs::path(dir) / (prefix + stamp + (n > 1 ? "-" + std::to_string(n) : std::string()))).string();
    // link fails with EEXIST rather than replace an entry, so an earlier copy is not lost.
    if (::link(target.c_str(), copy.c_str()) == 0) return copy;
    linkErr = errno;
    if (linkErr == EEXIST) continue;
    // Without the content there is nothing to write into a separate file, and the link's error is
    // reported.
    if (!knownContent) break;
    // No second name on this file system (or not allowed): a copy of the bytes.
    int fd = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      linkErr = errno;
      if (linkErr == EEXIST) continue;
      break;
    }
    bool ok = writeAll(fd, *knownContent) && ::fsync(fd) == 0;
    int err = errno;
    ok = ::close(fd) == 0 && ok;
    if (ok) return copy;
    ::unlink(copy.c_str());
    linkErr = err;
    break;
  }
  error = std::string("cannot keep a copy of ") + path + ": " + std::strerror(linkErr);
  return std::nullopt;
}

int removeStaleTemporaries(const std::string& path, std::chrono::seconds olderThan) {
  std::set<std::pair<std::string, std::string>> places;  // (folder, file name)
  // For a link both places matter: replaceFileAtomic works beside the link, writeFileAtomic beside
  // its target. When they are the same, the set keeps one and the folder is scanned once.
  for (const std::string& p : {path, resolveLinks(path)}) places.emplace(folderOf(p), nameOf(p));
  const std::time_t cutoff = std::time(nullptr) - static_cast<std::time_t>(olderThan.count());
  int removed = 0;
  for (const auto& [dir, name] : places) {
    const std::string prefix = tempPrefix(name);
    DIR* d = ::opendir(dir.c_str());
    if (!d) continue;
    const int dfd = ::dirfd(d);
    while (const dirent* e = ::readdir(d)) {
      std::string_view entry(e->d_name);
      // For "a.json" the prefix ".a.json.tmp-" has 12 characters, so only names of 18 go on.
      if (entry.size() != prefix.size() + kTempRandomChars || entry.substr(0, prefix.size()) != prefix) continue;
      bool random = true;
      for (char c : entry.substr(prefix.size()))
        random = random && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'));
      if (!random) continue;
      struct stat st {};
      // Working relative to the open folder keeps the check and the removal in the same folder
      // even if its path is renamed meanwhile. A link is examined itself and fails the regular
      // file test.
      if (::fstatat(dfd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
      if (!S_ISREG(st.st_mode) || st.st_uid != ::getuid() || st.st_mtime > cutoff) continue;
      if (::unlinkat(dfd, e->d_name, 0) == 0) ++removed;
    }
    ::closedir(d);
  }
  return removed;
}

// For "a/b/c" this tries a, a/b and a/b/c in turn. EEXIST is accepted because another process may
// have just made the folder; if a plain file is there instead, a later mkdir or the final check
// fails. The umask narrows the mode.
bool makeDirs(const std::string& path, unsigned mode) {
  std::error_code ec;
  fs::path p(path);
  fs::path built;
  for (const auto& part : p) {
    built /= part;
    if (fs::is_directory(built, ec)) continue;
    if (::mkdir(built.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST) return false;
  }
  return fs::is_directory(p, ec);
}

}  // namespace vl
