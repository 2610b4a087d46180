#include "core/update.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "core/http.h"
#include "core/store.h"
#include "core/worker_pool.h"

#ifndef VL_SITE_URL
#define VL_SITE_URL "https://velmora.app"
#endif

namespace vl::update {

namespace {

constexpr std::string_view kSpace = " \t\n\v\f\r";

std::string_view trim(std::string_view s) {
  auto first = s.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  auto last = s.find_last_not_of(kSpace);
  return s.substr(first, last - first + 1);
}

// A decimal integer with an optional sign; anything else (or out of range) is 0.
long long partNumber(std::string_view part) {
  part = trim(part);
  bool negative = false;
  if (!part.empty() && (part[0] == '+' || part[0] == '-')) {
    negative = part[0] == '-';
    part.remove_prefix(1);
  }
  if (part.empty()) return 0;
  for (char c : part)
    if (c < '0' || c > '9') return 0;
  unsigned long long magnitude = 0;
  auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), magnitude);
  if (ec != std::errc() || end != part.data() + part.size()) return 0;
  constexpr unsigned long long maxPositive = 9223372036854775807ULL;
  if (negative) {
    if (magnitude > maxPositive + 1) return 0;
    return magnitude == maxPositive + 1 ? static_cast<long long>(-9223372036854775807LL - 1)
                                        : -static_cast<long long>(magnitude);
  }
  if (magnitude > maxPositive) return 0;
  return static_cast<long long>(magnitude);
}

std::vector<std::string_view> splitDots(std::string_view s) {
  std::vector<std::string_view> parts;
  for (;;) {
    auto dot = s.find('.');
    parts.push_back(s.substr(0, dot));
    if (dot == std::string_view::npos) return parts;
    s.remove_prefix(dot + 1);
  }
}

std::string quoted(std::string_view s) { return nlohmann::json(std::string(s)).dump(); }

// The catalogue: {"apps": [{"id": "...", "version": "..."}, ...]}. Other keys
// are ignored; a missing or null member reads as empty. Throws a
// std::runtime_error naming what is wrong.
struct CatalogueError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string textMember(const nlohmann::json& app, const char* key, size_t index) {
  auto it = app.find(key);
  if (it == app.end() || it->is_null()) return {};
  if (!it->is_string())
    throw CatalogueError("apps[" + std::to_string(index) + "]." + key + " is " + it->type_name() + ", not a string");
  return it->get<std::string>();
}

}  // namespace

std::string siteBase() {
  const char* env = std::getenv("VELMORA_SITE_URL");
  std::string base = env && *env ? env : VL_SITE_URL;
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base;
}

Site siteFor(std::string_view base) {
  std::string b(base);
  while (!b.empty() && b.back() == '/') b.pop_back();
  return {b + "/api/content", b + "/app?id=" + kAppId};
}

int compareVersions(std::string_view a, std::string_view b) {
  auto pa = splitDots(a);
  auto pb = splitDots(b);
  size_t n = std::max(pa.size(), pb.size());
  for (size_t i = 0; i < n; ++i) {
    long long x = i < pa.size() ? partNumber(pa[i]) : 0;
    long long y = i < pb.size() ? partNumber(pb[i]) : 0;
    if (x != y) return x > y ? 1 : -1;
  }
  return 0;
}

Fetched httpGetBody(const std::string& address) {
  auto r = http::get({.url = address,
                      .headers = {{"User-Agent", kUserAgent}, {"Accept", kAccept}},
                      .timeoutMs = kTimeoutMs,
                      .maxBody = kMaxBody});
  if (!r.ok) return {{}, r.error};
  if (r.status != 200) return {{}, "GET " + address + ": HTTP " + std::to_string(r.status)};
  return {std::move(r.body), {}};
}

Fetched fetchSiteVersion(const std::string& catalogueUrl) {
  auto body = httpGetBody(catalogueUrl);
  if (!body.error.empty()) return {{}, "update check: " + body.error};
  std::string listed;
  bool found = false;
  try {
    auto doc = nlohmann::json::parse(body.value);
    if (!doc.is_object() && !doc.is_null()) throw CatalogueError(std::string("the document is ") + doc.type_name() + ", not an object");
    if (doc.is_object()) {
      auto apps = doc.find("apps");
      if (apps != doc.end() && !apps->is_null()) {
        if (!apps->is_array()) throw CatalogueError(std::string("apps is ") + apps->type_name() + ", not an array");
        // Every element is checked, as a whole-document decoder would.
        for (size_t i = 0; i < apps->size(); ++i) {
          const auto& app = (*apps)[i];
          if (app.is_null()) continue;
          if (!app.is_object()) throw CatalogueError("apps[" + std::to_string(i) + "] is " + app.type_name() + ", not an object");
          std::string id = textMember(app, "id", i);
          std::string version = textMember(app, "version", i);
          if (!found && id == kAppId) {
            found = true;
            listed = std::string(trim(version));
          }
        }
      }
    }
  } catch (const nlohmann::json::exception& e) {
    return {{}, std::string("update check: bad catalogue: ") + e.what()};
  } catch (const CatalogueError& e) {
    return {{}, std::string("update check: bad catalogue: ") + e.what()};
  }
  if (!found) return {{}, "update check: " + quoted(kAppId) + " not found in catalogue"};
  if (listed.empty()) return {{}, "update check: no version listed for " + quoted(kAppId)};
  return {listed, {}};
}

UpdateInfo runCheck(const Site& site) {
  UpdateInfo info;
  info.currentVersion = kAppVersion;
  info.url = site.storeUrl;
  auto listed = fetchSiteVersion(site.catalogueUrl);
  if (!listed.error.empty()) {
    info.error = listed.error;
    std::fprintf(stderr, "vlCheckUpdate: %s\n", info.error.c_str());
    return info;
  }
  info.latestVersion = listed.value;
  info.updateNeeded = compareVersions(info.latestVersion, info.currentVersion) == 1;
  std::fprintf(stderr, "vlCheckUpdate: current=%s latest=%s updateNeeded= %s\n", info.currentVersion.c_str(),
               info.latestVersion.c_str(), info.updateNeeded ? "true" : "false");
  return info;
}

std::string encodeUpdateInfo(const UpdateInfo& info) {
  nlohmann::ordered_json j;
  j["updateNeeded"] = info.updateNeeded;
  j["currentVersion"] = info.currentVersion;
  j["latestVersion"] = info.latestVersion;
  j["url"] = info.url;
  if (!info.error.empty()) j["error"] = info.error;
  // Bytes that are not UTF-8 (from the catalogue or an error text) become
  // U+FFFD rather than failing the whole delivery.
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void deliverUpdateResult(const PageChannel& channel, const UpdateInfo& info) {
  std::string json;
  try {
    json = encodeUpdateInfo(info);
  } catch (const nlohmann::json::exception&) {
    return;
  }
  std::string script = "window.__vlUpdateResult(" + json + ");";
  channel.dispatch([channel, script = std::move(script)] { channel.eval(script); });
}

std::string vlCheckUpdate(const PageChannel& channel, const Site& site, WorkerPool& pool) {
  if (!channel) return {};
  channel.dispatch([channel, site, &pool] {
    pool.submit([channel, site] { deliverUpdateResult(channel, runCheck(site)); });
  });
  return {};
}

}  // namespace vl::update
