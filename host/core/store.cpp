#include "core/store.h"

#include <limits>
#include <optional>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "core/fileio.h"
#include "core/paths.h"

namespace vl {

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

constexpr auto kReplace = json::error_handler_t::replace;

// A JSON value as text for an error message (never throws on bad UTF-8).
std::string show(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

// Documents nested deeper than this are not settings or progress files. The
// check runs before parsing, so a hostile file of millions of brackets costs
// one linear scan instead of millions of nested values in memory.
constexpr int kMaxDepth = 32;

bool nestingWithin(const std::string& text, int limit) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

// Parses a file's text; a discarded value when it is not sensible JSON.
json parseFile(const std::string& text) {
  if (!nestingWithin(text, kMaxDepth)) return json(json::value_t::discarded);
  return json::parse(text, nullptr, false);
}

// Decodes a change sent by the page into `out`; the reader's message when it
// is not a JSON object.
std::optional<std::string> parseRequest(const std::string& text, const char* what, json& out) {
  try {
    out = json::parse(text);
  } catch (const json::exception& e) {
    return e.what();
  }
  if (!out.is_object()) return std::string(what) + ": expected a JSON object, got " + show(out);
  return std::nullopt;
}

bool validAudioMode(const std::string& v) { return v == "server" || v == "web"; }
bool validLearningLang(const std::string& v) { return v == "ja" || v == "en" || v == "fr"; }

ordered_json entryJson(const ProgressEntry& e) {
  ordered_json o;
  o["learned"] = e.learned;
  o["stars"] = e.stars;
  o["last_score"] = e.lastScore;
  o["favorite"] = e.favorite;
  return o;
}

ordered_json entriesJson(const ProgressMap& m) {
  ordered_json o = ordered_json::object();
  for (const auto& [key, entry] : m) o[key] = entryJson(entry);  // map order: ascending bytes
  return o;
}

// Lenient reading of the progress file: a field of the wrong type keeps its
// zero value.
ProgressEntry entryFromFile(const json& j) {
  ProgressEntry e;
  if (!j.is_object()) return e;
  if (auto it = j.find("learned"); it != j.end() && it->is_boolean()) e.learned = it->get<bool>();
  if (auto it = j.find("stars"); it != j.end() && it->is_number_integer()) e.stars = it->get<std::int64_t>();
  if (auto it = j.find("last_score"); it != j.end() && it->is_number_integer())
    e.lastScore = it->get<std::int64_t>();
  if (auto it = j.find("favorite"); it != j.end() && it->is_boolean()) e.favorite = it->get<bool>();
  return e;
}

// Strict reading of a progress record sent by the page: a field of the wrong
// type, or a number that is not a 64-bit integer, is an error.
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
  bool fits = it->is_number_integer() &&
              (!it->is_number_unsigned() ||
               it->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()));
  if (!fits) {
    err = std::string("progress entry field \"") + key + "\": expected a 64-bit integer, got " + show(*it);
    return false;
  }
  out = it->get<std::int64_t>();
  return true;
}

}  // namespace

std::string statusOk() { return R"({"status":"ok"})"; }

std::string statusError(const std::string& message) {
  json o;
  o["error"] = message;
  return o.dump(-1, ' ', false, kReplace);
}

std::string encodeConfigFile(const Config& c) {
  ordered_json o;
  o["theme"] = c.theme;
  o["audio_mode"] = c.audioMode;
  o["learning_lang"] = c.learningLang;
  return o.dump(2, ' ', false, kReplace);
}

std::string encodeProgressFile(const ProgressMap& m) {
  ordered_json o;
  o["entries"] = entriesJson(m);
  return o.dump(2, ' ', false, kReplace);
}

Store::Store(std::string home)
    : configPath_(configPathIn(home)),
      progressPath_(progressPathIn(home)),
      progress_(std::make_shared<const ProgressMap>()) {}

void Store::loadConfig() {
  std::lock_guard lock(configMutex_);
  config_ = Config{};
  if (auto text = readFile(configPath_)) {
    json j = parseFile(*text);
    if (j.is_object()) {
      auto take = [&](const char* key, std::string& field) {
        if (auto it = j.find(key); it != j.end() && it->is_string()) field = it->get<std::string>();
      };
      take("theme", config_.theme);
      take("audio_mode", config_.audioMode);
      take("learning_lang", config_.learningLang);
    }
  }
  if (config_.theme.empty()) config_.theme = "velmora";
  if (!validAudioMode(config_.audioMode)) config_.audioMode = "server";
  if (!validLearningLang(config_.learningLang)) config_.learningLang = "ja";
}

void Store::loadProgress() {
  std::lock_guard lock(progressMutex_);
  auto map = std::make_shared<ProgressMap>();
  if (auto text = readFile(progressPath_)) {
    json j = parseFile(*text);
    if (j.is_object()) {
      if (auto it = j.find("entries"); it != j.end() && it->is_object()) {
        for (const auto& [key, value] : it->items()) (*map)[key] = entryFromFile(value);
      }
    }
  }
  progress_ = std::move(map);
}

void Store::saveConfig() {
  std::string text;
  {
    std::lock_guard lock(configMutex_);
    text = encodeConfigFile(config_);
  }
  writeFileAtomic(configPath_, text);  // a failed write keeps the change in memory only
}

void Store::saveProgress() {
  std::string text;
  {
    std::lock_guard lock(progressMutex_);
    text = encodeProgressFile(*progress_);
  }
  writeFileAtomic(progressPath_, text);
}

Config Store::config() const {
  std::lock_guard lock(configMutex_);
  return config_;
}

std::shared_ptr<const ProgressMap> Store::progress() const {
  std::lock_guard lock(progressMutex_);
  return progress_;
}

std::string Store::bridgeInit() {
  Config c = config();
  auto map = progress();
  try {
    ordered_json o;  // keys written in ascending order
    o["audio_mode"] = c.audioMode;
    o["learning_lang"] = c.learningLang;
    o["progress"] = entriesJson(*map);
    o["theme"] = c.theme;
    o["version"] = kAppVersion;
    return o.dump(-1, ' ', false, kReplace);
  } catch (const json::exception&) {
    return "null";
  }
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
    if (theme && !theme->empty()) config_.theme = *theme;
    if (audio && validAudioMode(*audio)) config_.audioMode = *audio;
    if (lang && validLearningLang(*lang)) config_.learningLang = *lang;
  }
  saveConfig();
  return statusOk();
}

std::string Store::bridgeSaveProgress(const std::string& text) {
  json j;
  if (auto err = parseRequest(text, "progress record", j)) return statusError(*err);
  auto map = std::make_shared<ProgressMap>();
  if (auto it = j.find("entries"); it != j.end() && !it->is_null()) {
    if (!it->is_object()) return statusError("progress field \"entries\": expected an object, got " + show(*it));
    std::string err;
    for (const auto& [key, value] : it->items()) {
      ProgressEntry e;
      if (value.is_null()) {
        (*map)[key] = e;
        continue;
      }
      if (!value.is_object()) return statusError("progress entry \"" + key + "\": expected an object, got " + show(value));
      if (!strictBool(value, "learned", e.learned, err) || !strictInt(value, "stars", e.stars, err) ||
          !strictInt(value, "last_score", e.lastScore, err) || !strictBool(value, "favorite", e.favorite, err)) {
        return statusError(err);
      }
      (*map)[key] = e;
    }
  }
  {
    std::lock_guard lock(progressMutex_);
    progress_ = std::move(map);
  }
  saveProgress();
  return statusOk();
}

std::string Store::bridgeResetProgress() {
  {
    std::lock_guard lock(progressMutex_);
    progress_ = std::make_shared<const ProgressMap>();
  }
  saveProgress();
  return statusOk();
}

}  // namespace vl
