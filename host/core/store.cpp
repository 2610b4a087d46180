#include "core/store.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/fileio.h"
#include "core/json_text.h"
#include "core/paths.h"

namespace vl {

using nlohmann::json;

namespace {

constexpr auto kReplace = json::error_handler_t::replace;

// A JSON value as text for an error message: never throws on bad UTF-8, and
// cut short, since the value comes from outside and may be of any size.
std::string show(const json& j) { return cutText(j.dump(-1, ' ', false, kReplace)); }

// Parses a file's text; a discarded value when it is not sensible JSON.
json parseFile(const std::string& text) {
  if (!nestingWithin(text)) return json(json::value_t::discarded);
  return json::parse(text, nullptr, false);
}

// Decodes a change sent by the page into `out`; the reason when it is not a
// JSON object.
std::optional<std::string> parseRequest(const std::string& text, const char* what, json& out) {
  if (!nestingWithin(text))
    return std::string(what) + ": nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
  try {
    out = json::parse(text);
  } catch (const json::exception& e) {
    return cutText(e.what(), 240);
  }
  if (!out.is_object()) return std::string(what) + ": expected a JSON object, got " + show(out);
  return std::nullopt;
}

bool validAudioMode(const std::string& v) { return v == "server" || v == "web"; }
bool validLearningLang(const std::string& v) { return v == "ja" || v == "en" || v == "fr"; }

// --- encoding ---------------------------------------------------------------
// Written out directly rather than through a JSON document: the progress map
// is already in key order, and building an ordered document of it costs a
// linear search per key. The text is byte for byte what the JSON library
// writes for the same values (2-space indent for files, compact for replies).

// Whether `s` can be written between quotes as it stands: valid UTF-8 (no
// overlong forms, surrogates or code points past U+10FFFF) with no quote,
// backslash or control character below U+0020.
bool plainString(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x20 || c == '"' || c == '\\') return false;
    size_t len = utf8Length(s, i);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

void putString(std::string& out, std::string_view s) {
  if (plainString(s)) {
    out += '"';
    out += s;
    out += '"';
  } else {
    out += json(std::string(s)).dump(-1, ' ', false, kReplace);  // escapes and replacement characters
  }
}

void putInt(std::string& out, std::int64_t v) {
  char buf[24];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, end);
}

const char* boolText(bool b) { return b ? "true" : "false"; }

// The entries object; `pretty`: as it stands in the file, two levels in.
void putEntries(std::string& out, const ProgressMap& m, bool pretty) {
  if (m.empty()) {
    out += "{}";
    return;
  }
  out.reserve(out.size() + m.size() * (pretty ? 112 : 72));
  out += '{';
  bool first = true;
  // The texts between the values, as the file writes them and as the init
  // record writes them.
  struct Seps { const char *first, *next, *learned, *stars, *score, *favorite, *close; };
  static constexpr Seps kFile{"\n    ", ",\n    ", ": {\n      \"learned\": ", ",\n      \"stars\": ",
                              ",\n      \"last_score\": ", ",\n      \"favorite\": ", "\n    }"};
  static constexpr Seps kCompact{"", ",", ":{\"learned\":", ",\"stars\":", ",\"last_score\":", ",\"favorite\":", "}"};
  const Seps& s = pretty ? kFile : kCompact;
  for (const auto& [key, e] : m) {
    out += first ? s.first : s.next;
    putString(out, key);
    out += s.learned;
    out += boolText(e.learned);
    out += s.stars;
    putInt(out, e.stars);
    out += s.score;
    putInt(out, e.lastScore);
    out += s.favorite;
    out += boolText(e.favorite);
    out += s.close;
    first = false;
  }
  out += pretty ? "\n  }" : "}";
}

// The review object; `pretty`: as it stands in the file, two levels in.
void putReview(std::string& out, const ReviewMap& m, bool pretty) {
  if (m.empty()) {
    out += "{}";
    return;
  }
  out.reserve(out.size() + m.size() * 64);
  out += '{';
  bool first = true;
  for (const auto& [key, text] : m) {
    out += first ? (pretty ? "\n    " : "") : (pretty ? ",\n    " : ",");
    putString(out, key);
    out += pretty ? ": " : ":";
    putString(out, text);
    first = false;
  }
  out += pretty ? "\n  }" : "}";
}

// --- decoding ---------------------------------------------------------------

// A 64-bit signed integer in `j`, or nothing (a float, or an integer beyond
// the signed range, which the reader keeps as unsigned).
std::optional<std::int64_t> int64Of(const json& j) {
  if (j.is_number_unsigned()) {
    auto u = j.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    return static_cast<std::int64_t>(u);
  }
  if (j.is_number_integer()) return j.get<std::int64_t>();
  return std::nullopt;
}

// Strict reading of a progress record sent by the page, for the reason it
// was refused: a field of the wrong type, or a number that is not a 64-bit
// integer, is an error.
bool strictBool(const json& entry, const char* key, bool& out, std::string& err) {
  auto it = entry.find(key);
  if (it == entry.end() || it->is_null()) return true;
  if (!it->is_boolean()) {
    err = std::string("progress entry field \"") + key + "\": expected a boolean, got " + show(*it);
    return false;
  }
  out = it->get<bool>();
  return true;
}

bool strictInt(const json& entry, const char* key, std::int64_t& out, std::string& err) {
  auto it = entry.find(key);
  if (it == entry.end() || it->is_null()) return true;
  auto v = int64Of(*it);
  if (!v) {
    err = std::string("progress entry field \"") + key + "\": expected a 64-bit integer, got " + show(*it);
    return false;
  }
  out = *v;
  return true;
}

// Reads a progress document straight into a map, without building a JSON
// document of it first (which costs several allocations per entry). Lenient
// for files: a field of the wrong type reads as its zero value, anything else
// out of shape as no progress. Strict for the page's saves: anything out of
// shape stops the reading (the caller then explains why).
class ProgressReader : public nlohmann::json_sax<json> {
 public:
  explicit ProgressReader(bool strict) : strict_(strict) {}

  // The entries read; nothing when the document was not readable (or, when
  // strict, not acceptable).
  std::optional<ProgressMap> read(const std::string& text) {
    if (!json::sax_parse(text, this) || !topObject_ || entriesBroken_) return std::nullopt;
    return std::move(map_);
  }

  // The review member read with the entries (after read()).
  ReviewMap takeReview() { return std::move(review_); }
  // Whether the top object has members other than entries and review.
  bool sawOtherMembers() const { return others_; }

  // Lenient reading: how many values were of the wrong type or out of range
  // (each read as its zero value).
  int dropped() const { return dropped_; }

  bool null() override { return scalar(Kind::Null); }
  bool boolean(bool v) override {
    bool_ = v;
    return scalar(Kind::Bool);
  }
  bool number_integer(number_integer_t v) override {
    int_ = v;
    return scalar(Kind::Int);
  }
  bool number_unsigned(number_unsigned_t v) override {
    if (v > static_cast<number_unsigned_t>(std::numeric_limits<std::int64_t>::max())) return scalar(Kind::Other);
    int_ = static_cast<std::int64_t>(v);
    return scalar(Kind::Int);
  }
  bool number_float(number_float_t, const string_t&) override { return scalar(Kind::Other); }
  bool string(string_t& v) override {
    if (!skipping() && depth_ == 2 && inReview_) {
      review_.insert_or_assign(review_.end(), reviewKey_, std::move(v));
      return true;
    }
    return scalar(Kind::Other);
  }
  bool binary(binary_t&) override { return scalar(Kind::Other); }
  bool start_object(std::size_t) override { return open(true); }
  bool start_array(std::size_t) override { return open(false); }
  bool end_object() override { return close(); }
  bool end_array() override { return close(); }
  bool key(string_t& k) override {
    if (skipping()) return true;
    if (depth_ == 1) {
      inEntries_ = k == "entries";
      inReview_ = k == "review";
      if (inEntries_) map_.clear();  // a repeated member: the last one counts
      if (inReview_) review_.clear();
      if (!inEntries_ && !inReview_) others_ = true;
    } else if (depth_ == 2 && inReview_) {
      reviewKey_ = std::move(k);
    } else if (depth_ == 2) {
      entryKey_ = std::move(k);
    } else if (depth_ == 3) {
      field_ = k == "learned" ? Field::Learned
               : k == "stars" ? Field::Stars
               : k == "last_score" ? Field::LastScore
               : k == "favorite" ? Field::Favorite
                                 : Field::None;
    }
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  enum class Kind { Null, Bool, Int, Other, Nested };
  enum class Field { None, Learned, Stars, LastScore, Favorite };

  bool skipping() const { return skipFrom_ > 0 && depth_ >= skipFrom_; }

  // A value in the place the reader is at: the top, the entries member, an
  // entry, or a field of an entry. Returns false to stop (strict only).
  bool place(Kind kind) {
    if (inReview_ && (depth_ == 1 || depth_ == 2)) {
      // Review that is not an object, or a card that is not a text: dropped
      // (a file), refused (a save). A null stands for nothing.
      if (kind == Kind::Null) return true;
      if (depth_ == 1) review_.clear();
      if (strict_) return false;
      ++dropped_;
      return true;
    }
    if (depth_ == 1) {
      if (!inEntries_) return true;
      entriesBroken_ = kind != Kind::Null;  // entries that are not an object: nothing readable
      map_.clear();
      return !strict_;
    }
    if (depth_ == 2) {
      if (!inEntries_) return true;
      if (kind == Kind::Null || !strict_) {
        if (kind != Kind::Null) ++dropped_;
        map_.insert_or_assign(map_.end(), entryKey_, ProgressEntry{});
        return true;
      }
      return false;
    }
    if (depth_ == 3 && inEntries_) {
      bool isBool = field_ == Field::Learned || field_ == Field::Favorite;
      bool isInt = field_ == Field::Stars || field_ == Field::LastScore;
      bool fits = kind == Kind::Null || (isBool && kind == Kind::Bool) || (isInt && kind == Kind::Int);
      if (field_ != Field::None && !fits) {
        if (strict_) return false;
        ++dropped_;
      }
      switch (field_) {
        case Field::Learned: entry_.learned = kind == Kind::Bool && bool_; break;
        case Field::Favorite: entry_.favorite = kind == Kind::Bool && bool_; break;
        case Field::Stars: entry_.stars = kind == Kind::Int ? int_ : 0; break;
        case Field::LastScore: entry_.lastScore = kind == Kind::Int ? int_ : 0; break;
        case Field::None: break;
      }
    }
    return true;
  }

  bool scalar(Kind kind) {
    if (skipping()) return true;
    if (depth_ == 0) return true;  // a document that is not an object
    return place(kind);
  }

  bool open(bool object) {
    if (skipping()) return ++depth_, true;
    if (depth_ == 0) {
      topObject_ = object;
      if (!object) skipFrom_ = 1;
      return ++depth_, true;
    }
    if (depth_ == 2 && inEntries_ && object) {
      entry_ = ProgressEntry{};
      return ++depth_, true;
    }
    if (depth_ == 1 && (inEntries_ || inReview_) && object) return ++depth_, true;
    if (!place(Kind::Nested)) return false;
    skipFrom_ = ++depth_;  // nothing inside is read
    return true;
  }

  bool close() {
    if (depth_ == skipFrom_) skipFrom_ = 0;
    else if (!skipping() && depth_ == 3 && inEntries_) map_.insert_or_assign(map_.end(), entryKey_, entry_);
    --depth_;
    return true;
  }

  bool strict_;
  bool topObject_ = false;
  bool entriesBroken_ = false;
  int dropped_ = 0;
  int depth_ = 0;
  int skipFrom_ = 0;  // depth whose values are skipped; 0: none
  bool inEntries_ = false;
  bool inReview_ = false;
  bool others_ = false;
  std::string entryKey_;
  std::string reviewKey_;
  ReviewMap review_;
  Field field_ = Field::None;
  ProgressEntry entry_;
  bool bool_ = false;
  std::int64_t int_ = 0;
  ProgressMap map_;
};

// `text` with every number too large for a double (1e400, or hundreds of
// digits) written as null: the JSON reader refuses the whole document over
// one such number, and a file should lose that value only. Strings are left
// as they are. How many were replaced goes to `count`.
std::string hugeNumbersAsNull(const std::string& text, int& count) {
  std::string out;
  out.reserve(text.size());
  count = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size();) {
    char c = text[i];
    if (inString) {
      out += c;
      if (c == '\\' && i + 1 < text.size()) out += text[++i];
      else if (c == '"') inString = false;
      ++i;
      continue;
    }
    if (c == '"') inString = true;
    if (c == '-' || (c >= '0' && c <= '9')) {
      size_t end = text.find_first_not_of("+-.0123456789eE", i);
      if (end == std::string::npos) end = text.size();
      const std::string token = text.substr(i, end - i);
      errno = 0;
      const double v = std::strtod(token.c_str(), nullptr);
      if (errno == ERANGE && std::isinf(v)) {
        out += "null";
        ++count;
      } else {
        out += token;
      }
      i = end;
      continue;
    }
    out += c;
    ++i;
  }
  return out;
}

// What a progress file holds.
struct ProgressDoc {
  ProgressMap entries;
  ReviewMap review;
  OtherMembers others;
};

// The top object's members other than entries and review, each as its JSON
// text at the place it stands in the file (two spaces in).
OtherMembers otherMembersOf(const std::string& text) {
  OtherMembers out;
  json j = json::parse(text, nullptr, false);
  if (!j.is_object()) return out;
  for (const auto& [key, value] : j.items()) {
    if (key == "entries" || key == "review") continue;
    std::string member = value.dump(2, ' ', false, kReplace);
    std::string indented;
    indented.reserve(member.size() + member.size() / 8);
    for (char c : member) {
      indented += c;
      if (c == '\n') indented += "  ";
    }
    out.emplace(key, std::move(indented));
  }
  return out;
}

// Reads a progress file leniently: the entries, review cards and members of
// a newer version, with how many values were dropped; nothing when the text
// is not a progress document at all.
std::optional<ProgressDoc> readProgressFile(const std::string& text, int& dropped) {
  dropped = 0;
  if (!nestingWithin(text)) return std::nullopt;
  auto readFrom = [](const std::string& t, int& count) -> std::optional<ProgressDoc> {
    ProgressReader reader(false);
    auto read = reader.read(t);
    if (!read) return std::nullopt;
    ProgressDoc doc{std::move(*read), reader.takeReview(), {}};
    if (reader.sawOtherMembers()) doc.others = otherMembersOf(t);
    count = reader.dropped();
    return doc;
  };
  if (auto doc = readFrom(text, dropped)) return doc;
  int huge = 0;
  const std::string tamed = hugeNumbersAsNull(text, huge);
  if (huge == 0) return std::nullopt;
  auto doc = readFrom(tamed, dropped);
  if (doc) dropped += huge;
  return doc;
}

bool blank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

void logLine(const std::string& line) {
  std::fprintf(stderr, "Velmora Language: %s\n", line.c_str());
  std::fflush(stderr);
}

std::string droppedText(int n) {
  return n == 1 ? std::string("1 value could not be read") : std::to_string(n) + " values could not be read";
}

}  // namespace

std::string statusOk() { return R"({"status":"ok"})"; }

std::string statusError(const std::string& message) {
  json o;
  o["error"] = message;
  return o.dump(-1, ' ', false, kReplace);
}

std::string encodeConfigFile(const Config& c) {
  std::string out = "{\n  \"theme\": ";
  putString(out, c.theme);
  out += ",\n  \"audio_mode\": ";
  putString(out, c.audioMode);
  out += ",\n  \"learning_lang\": ";
  putString(out, c.learningLang);
  out += "\n}";
  return out;
}

std::string encodeProgressFile(const ProgressMap& m) { return encodeProgressFile(m, ReviewMap{}, OtherMembers{}); }

// The review member is written only when there are cards: a learner who never
// reviewed keeps the file an older version writes, byte for byte.
std::string encodeProgressFile(const ProgressMap& m, const ReviewMap& review, const OtherMembers& others) {
  std::string out = "{\n  \"entries\": ";
  putEntries(out, m, true);
  if (!review.empty()) {
    out += ",\n  \"review\": ";
    putReview(out, review, true);
  }
  for (const auto& [key, text] : others) {
    out += ",\n  ";
    putString(out, key);
    out += ": ";
    out += text;
  }
  out += "\n}";
  return out;
}

ProgressMap mergeProgressChange(const ProgressMap& current, const ProgressMap& base, const ProgressMap& page) {
  ProgressMap out = current;
  for (const auto& [key, was] : base)
    if (!page.contains(key)) out.erase(key);  // removed by the page
  for (const auto& [key, now] : page) {
    auto b = base.find(key);
    const ProgressEntry was = b != base.end() ? b->second : ProgressEntry{};
    auto c = out.find(key);
    if (c == out.end()) {
      // Removed meanwhile by someone else: back only when the page changed it.
      if (b == base.end() || now != was) out.emplace(key, now);
      continue;
    }
    ProgressEntry& e = c->second;
    if (now.learned != was.learned) e.learned = now.learned;
    if (now.stars != was.stars) e.stars = now.stars;
    if (now.lastScore != was.lastScore) e.lastScore = now.lastScore;
    if (now.favorite != was.favorite) e.favorite = now.favorite;
  }
  return out;
}

namespace {

// A card's last-review time (its seventh number, seconds); -1 when the text
// is not a card.
long long lastReviewOf(const std::string& text) {
  std::size_t at = 0;
  for (int field = 0; field < 6; ++field) {
    at = text.find(' ', at);
    if (at == std::string::npos) return -1;
    at = text.find_first_not_of(' ', at);
    if (at == std::string::npos) return -1;
  }
  long long v = -1;
  const char* begin = text.data() + at;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(begin, end, v);
  if (ec != std::errc() || (ptr != end && *ptr != ' ')) return -1;
  return v;
}

// Of two values of one review record changed on both sides: the one to keep.
std::string settleReview(const std::string& key, const std::string& theirs, const std::string& ours) {
  if (key == "@new") {
    // "<day> <count>": the later day; on the same day, the larger count.
    const auto split = [](const std::string& t) {
      const auto sp = t.find(' ');
      long long n = 0;
      if (sp != std::string::npos) std::from_chars(t.data() + sp + 1, t.data() + t.size(), n);
      return std::pair{t.substr(0, sp), n};
    };
    const auto [dayT, nT] = split(theirs);
    const auto [dayO, nO] = split(ours);
    if (dayT != dayO) return dayT > dayO ? theirs : ours;
    return nT > nO ? theirs : ours;
  }
  if (!key.empty() && key[0] == '@') return ours;
  return lastReviewOf(theirs) > lastReviewOf(ours) ? theirs : ours;
}

}  // namespace

ReviewMap mergeReviewChange(const ReviewMap& current, const ReviewMap& base, const ReviewMap& page) {
  ReviewMap out = current;
  for (const auto& [key, was] : base)
    if (!page.contains(key)) out.erase(key);  // removed by the page
  for (const auto& [key, now] : page) {
    auto b = base.find(key);
    if (b != base.end() && b->second == now) continue;  // the page did not change it
    auto c = out.find(key);
    if (c == out.end()) {
      out.emplace(key, now);
    } else if (b != base.end() && c->second == b->second) {
      c->second = now;  // changed by the page alone
    } else {
      c->second = settleReview(key, c->second, now);
    }
  }
  return out;
}

Store::Store(std::string home)
    : configPath_(configPathIn(home)),
      progressPath_(progressPathIn(home)),
      progress_(std::make_shared<const ProgressMap>()),
      pageBase_(progress_),
      review_(std::make_shared<const ReviewMap>()),
      reviewBase_(review_) {}

// What was found at a file of the store.
struct Store::Examined {
  enum Kind { Missing, Text, Unreadable } kind = Missing;
  std::string text;     // when Text
  std::string reason;   // when Unreadable
  bool regular = true;  // false: a FIFO, a device, a folder...
  FileIdentity id;      // as seen just before reading
};

Store::Examined Store::examine(const std::string& path) {
  Examined e;
  e.id = identityOf(path);
  FileRead r = readRegularFile(path);
  if (r.kind == FileRead::Missing) return e;
  if (r.kind == FileRead::Ok) {
    e.kind = Examined::Text;
    e.text = std::move(r.text);
    return e;
  }
  e.kind = Examined::Unreadable;
  e.reason = r.reason;
  struct stat st {};
  e.regular = ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  return e;
}

bool Store::setAside(const char* file, const std::string& path, const Examined& found, const std::string& reason,
                     std::string& blocked, std::string* keptCopy) {
  FileNotice notice{file, path, reason, {}};
  if (!found.regular) {
    // Nothing the program could write in its place either.
    blocked = "the " + std::string(file) + " file " + path + " is not a regular file (" + reason +
              "); move it away so that a new one can be saved";
  } else {
    std::string error;
    auto copy = keepDamagedCopy(path, found.kind == Examined::Text ? &found.text : nullptr, error);
    if (copy) {
      notice.copy = *copy;
      blocked.clear();
    } else {
      blocked = "the " + std::string(file) + " file " + path + " could not be read (" + reason +
                ") and no copy of it could be kept (" + error + "); it is left as it is";
    }
  }
  logLine("the " + std::string(file) + " file " + path + " could not be read whole (" + reason + "); " +
          (notice.copy.empty() ? "nothing will be saved over it" : "kept as " + notice.copy));
  if (keptCopy) *keptCopy = notice.copy;
  std::lock_guard lock(noticesMutex_);
  if (std::find(notices_.begin(), notices_.end(), notice) == notices_.end()) notices_.push_back(notice);
  return false;
}

std::vector<FileNotice> Store::notices() const {
  std::lock_guard lock(noticesMutex_);
  return notices_;
}

namespace {

// The settings a file's text holds, over the defaults; nothing when the text
// is not a JSON object.
std::optional<Config> readConfigFile(const std::string& text) {
  json j = parseFile(text);
  if (!j.is_object()) return std::nullopt;
  Config c;
  auto take = [&](const char* key, std::string& field) {
    if (auto it = j.find(key); it != j.end() && it->is_string()) field = it->get<std::string>();
  };
  take("theme", c.theme);
  take("audio_mode", c.audioMode);
  take("learning_lang", c.learningLang);
  if (c.theme.empty()) c.theme = "velmora";
  if (!validAudioMode(c.audioMode)) c.audioMode = "server";
  if (!validLearningLang(c.learningLang)) c.learningLang = "ja";
  return c;
}

}  // namespace

// Reads the settings file into the record, as it is now (lock held).
void Store::refreshConfigLocked() {
  Examined found = examine(configPath_);
  configSeen_ = found.id;
  configBlocked_.clear();
  if (found.kind == Examined::Unreadable) {
    setAside("settings", configPath_, found, found.reason, configBlocked_, nullptr);
    configSeen_ = identityOf(configPath_);
    return;
  }
  if (found.kind != Examined::Text || blank(found.text)) return;
  if (auto c = readConfigFile(found.text)) config_ = *c;
  else setAside("settings", configPath_, found, "not a JSON object", configBlocked_, nullptr);
  configSeen_ = identityOf(configPath_);  // keeping a copy changes the file's link count and time
}

void Store::loadConfig() {
  std::lock_guard lock(configMutex_);
  config_ = Config{};
  removeStaleTemporaries(configPath_);
  refreshConfigLocked();
}

void Store::loadProgress() {
  std::lock_guard lock(progressMutex_);
  removeStaleTemporaries(progressPath_);
  auto map = std::make_shared<ProgressMap>();
  auto review = std::make_shared<ReviewMap>();
  others_.clear();
  Examined found = examine(progressPath_);
  progressSeen_ = found.id;
  progressBlocked_.clear();
  if (found.kind == Examined::Unreadable) {
    setAside("progress", progressPath_, found, found.reason, progressBlocked_, nullptr);
  } else if (found.kind == Examined::Text && !blank(found.text)) {
    int dropped = 0;
    if (auto read = readProgressFile(found.text, dropped)) {
      *map = std::move(read->entries);
      *review = std::move(read->review);
      others_ = std::move(read->others);
      if (dropped > 0) setAside("progress", progressPath_, found, droppedText(dropped), progressBlocked_, nullptr);
    } else {
      setAside("progress", progressPath_, found, "not a readable progress document", progressBlocked_, nullptr);
    }
  }
  progress_ = std::move(map);
  pageBase_ = progress_;
  review_ = std::move(review);
  reviewBase_ = review_;
  progressSeen_ = identityOf(progressPath_);  // keeping a copy changes the file's link count and time
}

bool Store::saveConfig(std::string* error) {
  std::string text;
  {
    std::lock_guard lock(configMutex_);
    if (!configBlocked_.empty()) {
      if (error) *error = configBlocked_;
      return false;
    }
    text = encodeConfigFile(config_);
  }
  if (!writeFileAtomic(configPath_, text, 0644, error)) return false;
  std::lock_guard lock(configMutex_);
  configSeen_ = identityOf(configPath_);
  return true;
}

bool Store::saveProgress(std::string* error) {
  std::string text;
  {
    std::lock_guard lock(progressMutex_);
    if (!progressBlocked_.empty()) {
      if (error) *error = progressBlocked_;
      return false;
    }
    text = encodeProgressFile(*progress_, *review_, others_);
  }
  if (!writeFileAtomic(progressPath_, text, 0644, error)) return false;
  std::lock_guard lock(progressMutex_);
  progressSeen_ = identityOf(progressPath_);
  return true;
}

Config Store::config() const {
  std::lock_guard lock(configMutex_);
  return config_;
}

std::shared_ptr<const ProgressMap> Store::progress() const {
  std::lock_guard lock(progressMutex_);
  return progress_;
}

std::shared_ptr<const ReviewMap> Store::review() const {
  std::lock_guard lock(progressMutex_);
  return review_;
}

OtherMembers Store::otherMembers() const {
  std::lock_guard lock(progressMutex_);
  return others_;
}

namespace {

// The damaged-file notices as the init record lists them (keys in ascending order).
std::string noticesJson(const std::vector<FileNotice>& notices) {
  json list = json::array();
  for (const auto& n : notices) {
    json o;
    o["copy"] = n.copy;
    o["file"] = n.file;
    o["path"] = n.path;
    o["reason"] = n.reason;
    list.push_back(std::move(o));
  }
  return list.dump(-1, ' ', false, kReplace);
}

}  // namespace

std::string Store::bridgeInit() {
  Config c = config();
  std::shared_ptr<const ProgressMap> map;
  std::shared_ptr<const ReviewMap> review;
  {
    std::lock_guard lock(progressMutex_);
    map = progress_;
    review = review_;
    pageBase_ = map;  // what the page starts from
    reviewBase_ = review;
  }
  const auto found = notices();
  std::string out = "{\"audio_mode\":";  // keys in ascending order
  putString(out, c.audioMode);
  if (!found.empty()) {
    out += ",\"damaged\":";
    out += noticesJson(found);
  }
  out += ",\"learning_lang\":";
  putString(out, c.learningLang);
  out += ",\"progress\":";
  putEntries(out, *map, false);
  if (!review->empty()) {
    out += ",\"review\":";
    putReview(out, *review, false);
  }
  out += ",\"theme\":";
  putString(out, c.theme);
  out += ",\"version\":";
  putString(out, kAppVersion);
  out += '}';
  return out;
}

std::string Store::bridgeSaveSettings(const std::string& text) {
  json j;
  if (auto err = parseRequest(text, "settings change", j)) return statusError(*err);
  std::optional<std::string> theme, audio, lang;
  for (auto [key, slot] : {std::pair{"theme", &theme}, {"audio_mode", &audio}, {"learning_lang", &lang}}) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) continue;
    if (!it->is_string())
      return statusError(std::string("settings field \"") + key + "\": expected a string, got " + show(*it));
    *slot = it->get<std::string>();
  }
  {
    std::lock_guard lock(configMutex_);
    // Changed by someone else since: their settings are the base of this change.
    if (identityOf(configPath_) != configSeen_) refreshConfigLocked();
    if (theme && !theme->empty()) config_.theme = *theme;
    if (audio && validAudioMode(*audio)) config_.audioMode = *audio;
    if (lang && validLearningLang(*lang)) config_.learningLang = *lang;
  }
  std::string error;
  if (!saveConfig(&error)) return statusError(error);
  return statusOk();
}

// Replaces the progress with the page's map (merged with what another copy
// of the program saved meanwhile) or, for a reset, with nothing, and saves.
std::string Store::commitProgress(std::shared_ptr<const ProgressMap> page,
                                  std::shared_ptr<const ReviewMap> pageReview, bool reset) {
  std::string kept;
  bool merged = false;
  std::shared_ptr<const ProgressMap> next;
  std::shared_ptr<const ReviewMap> nextReview;
  {
    std::lock_guard lock(progressMutex_);
    auto current = progress_;
    auto currentReview = review_;
    const FileIdentity now = identityOf(progressPath_);
    if (now != progressSeen_) {
      // Written by someone else since this program last read or wrote it.
      Examined found = examine(progressPath_);
      progressSeen_ = found.id;
      progressBlocked_.clear();
      if (found.kind == Examined::Unreadable) {
        setAside("progress", progressPath_, found, found.reason, progressBlocked_, &kept);
      } else if (found.kind == Examined::Text && !blank(found.text)) {
        int dropped = 0;
        if (auto read = readProgressFile(found.text, dropped)) {
          current = std::make_shared<const ProgressMap>(std::move(read->entries));
          currentReview = std::make_shared<const ReviewMap>(std::move(read->review));
          others_ = std::move(read->others);
          if (dropped > 0) setAside("progress", progressPath_, found, droppedText(dropped), progressBlocked_, &kept);
        } else {
          setAside("progress", progressPath_, found, "not a readable progress document", progressBlocked_, &kept);
        }
      }
      progressSeen_ = identityOf(progressPath_);
    }
    if (reset || current == pageBase_) {
      next = page;
    } else {
      auto m = std::make_shared<const ProgressMap>(mergeProgressChange(*current, *pageBase_, *page));
      merged = *m != *page;
      next = merged ? std::move(m) : page;
    }
    if (reset || currentReview == reviewBase_) {
      nextReview = pageReview;
    } else {
      auto m = std::make_shared<const ReviewMap>(mergeReviewChange(*currentReview, *reviewBase_, *pageReview));
      const bool changed = *m != *pageReview;
      merged = merged || changed;
      nextReview = changed ? std::move(m) : pageReview;
    }
    if (reset) others_.clear();  // a fresh start forgets a newer version's progress too
    progress_ = next;
    pageBase_ = page;
    review_ = nextReview;
    reviewBase_ = pageReview;
  }
  std::string error;
  if (!saveProgress(&error)) return statusError(error);
  if (kept.empty() && !merged) return statusOk();
  // Keys in ascending order: what was kept, what the page should now show.
  std::string out = "{";
  if (!kept.empty()) {
    out += "\"kept\":";
    putString(out, kept);
    out += ',';
  }
  if (merged) {
    out += "\"progress\":";
    putEntries(out, *next, false);
    out += ",\"review\":";
    putReview(out, *nextReview, false);
    out += ',';
  }
  out += "\"status\":\"ok\"}";
  return out;
}

std::string Store::bridgeSaveProgress(const std::string& text) {
  std::optional<ProgressMap> read;
  ProgressReader reader(true);
  if (nestingWithin(text)) read = reader.read(text);
  if (read) {
    return commitProgress(std::make_shared<const ProgressMap>(std::move(*read)),
                          std::make_shared<const ReviewMap>(reader.takeReview()), false);
  }
  // Not acceptable: read it again as a document to say why.
  json j;
  if (auto err = parseRequest(text, "progress record", j)) return statusError(*err);
  auto map = std::make_shared<ProgressMap>();
  if (auto it = j.find("entries"); it != j.end() && !it->is_null()) {
    if (!it->is_object()) return statusError("progress field \"entries\": expected an object, got " + show(*it));
    std::string err;
    for (const auto& [key, value] : it->get_ref<const json::object_t&>()) {
      ProgressEntry e;
      if (!value.is_null()) {
        if (!value.is_object())
          return statusError("progress entry \"" + cutText(key) + "\": expected an object, got " + show(value));
        if (!strictBool(value, "learned", e.learned, err) || !strictInt(value, "stars", e.stars, err) ||
            !strictInt(value, "last_score", e.lastScore, err) || !strictBool(value, "favorite", e.favorite, err)) {
          return statusError(err);
        }
      }
      map->emplace_hint(map->end(), key, e);  // the reader's key order is the map's
    }
  }
  auto review = std::make_shared<ReviewMap>();
  if (auto it = j.find("review"); it != j.end() && !it->is_null()) {
    if (!it->is_object()) return statusError("progress field \"review\": expected an object, got " + show(*it));
    for (const auto& [key, value] : it->get_ref<const json::object_t&>()) {
      if (value.is_null()) continue;
      if (!value.is_string())
        return statusError("review card \"" + cutText(key) + "\": expected a string, got " + show(value));
      review->emplace_hint(review->end(), key, value.get<std::string>());
    }
  }
  return commitProgress(std::move(map), std::move(review), false);
}

std::string Store::bridgeResetProgress() {
  return commitProgress(std::make_shared<const ProgressMap>(), std::make_shared<const ReviewMap>(), true);
}

}  // namespace vl
