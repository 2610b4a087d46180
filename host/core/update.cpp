/*
 * Fetches a JSON catalogue of apps, finds the version listed for kAppId, compares it with
 * kAppVersion and hands the outcome to the page as a script call. vlCheckUpdate starts the chain:
 * through the channel to a pool thread, which runs runCheck, then back through the channel with
 * the script. Failures travel as text in an error field, empty meaning success, so a failed fetch
 * or a malformed catalogue still reaches the page as a result. Version numbers are compared as
 * digit strings, so none can overflow.
 */
#include "core/update.h"

#include <algorithm>
#include <charconv>
#include <vector>
#include <cstdio>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "core/http.h"
#include "core/store.h"
#include "core/worker_pool.h"

#ifndef VL_SITE_URL
// Used when the build defines no address. main.cpp repeats this fallback for its help text, so the
// two must change together.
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

// Gives at least one part, even for empty text, and keeps empty parts: "1..2" becomes "1", "" and
// "2".
std::vector<std::string_view> splitDots(std::string_view s) {
  std::vector<std::string_view> parts;
  for (;;) {
    auto dot = s.find('.');
    parts.push_back(s.substr(0, dot));
    if (dot == std::string_view::npos) return parts;
    s.remove_prefix(dot + 1);
  }
}

// A release part as a number of any length: its digits without leading
// zeros ("" for 0). A part that is not all digits counts as 0.
std::string_view partDigits(std::string_view part) {
  part = trim(part);
  if (part.empty() || part.find_first_not_of("0123456789") != std::string_view::npos) return {};
  // For "000" the search finds nothing and returns npos; the min turns that into the full length,
  // leaving "".
  part.remove_prefix(std::min(part.find_first_not_of('0'), part.size()));
  return part;
}

// Numbers of any length, written without leading zeros.
int compareDigits(std::string_view a, std::string_view b) {
  // Without leading zeros the longer number is the larger, so "10" beats "9"; at equal length,
  // character order is numeric order. Zeros left in would break this, hence partDigits first.
  if (a.size() != b.size()) return a.size() > b.size() ? 1 : -1;
  int c = a.compare(b);
  return c > 0 ? 1 : c < 0 ? -1 : 0;
}

// Pre-release tags compared the usual way: dot-separated identifiers,
// numeric ones by value and below alphanumeric ones, fewer below more.
int comparePreRelease(std::string_view a, std::string_view b) {
  auto pa = splitDots(a);
  auto pb = splitDots(b);
  for (size_t i = 0; i < std::min(pa.size(), pb.size()); ++i) {
    const bool na = !pa[i].empty() && pa[i].find_first_not_of("0123456789") == std::string_view::npos;
    const bool nb = !pb[i].empty() && pb[i].find_first_not_of("0123456789") == std::string_view::npos;
    int c = 0;
    // "beta.2" against "beta.10": the first identifiers tie, then "2" is shorter than "10", giving
    // -1.
    if (na && nb) c = compareDigits(partDigits(pa[i]), partDigits(pb[i]));
    else if (na != nb) c = na ? -1 : 1;
    else c = pa[i] < pb[i] ? -1 : pa[i] > pb[i] ? 1 : 0;
    if (c != 0) return c;
  }
  return pa.size() == pb.size() ? 0 : pa.size() > pb.size() ? 1 : -1;
}

// Holds views into the text given to readVersion, which must outlive it.
struct Version {
  std::vector<std::string_view> release;  // the parts before any "-" or "+"
  std::string_view pre;                   // after the first "-"; empty for a release
  // Kept apart from `pre` because "1.6-" has an empty tag yet still ranks below "1.6".
  bool hasPre = false;
};

// "v2.0", "1.10", "1.6-beta.2+build.5": an optional leading "v", the release
// parts at the dots, a pre-release tag after "-"; build data after "+" does
// not count.
Version readVersion(std::string_view s) {
  s = trim(s);
  if (s.size() > 1 && (s[0] == 'v' || s[0] == 'V') && s[1] >= '0' && s[1] <= '9') s.remove_prefix(1);
  // Cut before looking for "-", so that the dash in "1.6+build-2" does not make it a pre-release.
  if (auto plus = s.find('+'); plus != std::string_view::npos) s = s.substr(0, plus);
  Version v;
  if (auto dash = s.find('-'); dash != std::string_view::npos) {
    v.pre = s.substr(dash + 1);
    v.hasPre = true;
    s = s.substr(0, dash);
  }
  v.release = splitDots(s);
  return v;
}


// This dump throws on bytes that are not UTF-8. fetchSiteVersion calls it outside its try block,
// with kAppId only.
std::string quoted(std::string_view s) { return nlohmann::json(std::string(s)).dump(); }

// The catalogue: {"apps": [{"id": "...", "version": "..."}, ...]}. Other keys
// are ignored; a missing or null member reads as empty. Throws a
// std::runtime_error naming what is wrong.
struct CatalogueError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The index only serves the error text, as in "apps[3].version is number, not a string".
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
  const Version va = readVersion(a);
  const Version vb = readVersion(b);
  const size_t n = std::max(va.release.size(), vb.release.size());
  for (size_t i = 0; i < n; ++i) {
    // A missing part and a zero part both become "", so "1.6" equals "1.6.0", while "1.10" against
    // "1.9" is decided at the second part.
    std::string_view x = i < va.release.size() ? partDigits(va.release[i]) : std::string_view();
    std::string_view y = i < vb.release.size() ? partDigits(vb.release[i]) : std::string_view();
    if (int c = compareDigits(x, y)) return c;
  }
  // The same release: a pre-release comes before it.
  if (va.hasPre != vb.hasPre) return va.hasPre ? -1 : 1;
  return va.hasPre ? comparePreRelease(va.pre, vb.pre) : 0;
}

Fetched httpGetBody(const std::string& address) {
  auto r = http::get({.url = address,
                      .headers = {{"User-Agent", kUserAgent}, {"Accept", kAccept}},
                      .timeoutMs = kTimeoutMs,
                      .maxBody = kMaxBody});
  if (!r.ok) return {{}, r.error};
  if (r.status != 200) return {{}, "GET " + address + ": HTTP " + std::to_string(r.status)};
  // An empty body also counts as success here; fetchSiteVersion then fails to parse it and reports
  // a bad catalogue.
  return {std::move(r.body), {}};
}

Fetched fetchSiteVersion(const std::string& catalogueUrl) {
  auto body = httpGetBody(catalogueUrl);
  if (!body.error.empty()) return {{}, "update check: " + body.error};
  std::string listed;
  bool found = false;
  try {
    auto doc = nlohmann::json::parse(body.value);
    // A null document passes as an empty one and ends as "not found in catalogue".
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
          // Read before the id is compared, so a wrongly typed member in another app's entry fails
          // the whole check. Among duplicate ids the first wins, even when its version is empty.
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
  // Filled in before the fetch, so a failed check still gives the page our version and the store
  // address.
  info.currentVersion = kAppVersion;
  info.url = site.storeUrl;
  auto listed = fetchSiteVersion(site.catalogueUrl);
  if (!listed.error.empty()) {
    info.error = listed.error;
    std::fprintf(stderr, "vlCheckUpdate: %s\n", info.error.c_str());
    return info;
  }
  info.latestVersion = listed.value;
  // Only a newer listing counts; an equal or older one leaves this false.
  info.updateNeeded = compareVersions(info.latestVersion, info.currentVersion) == 1;
  std::fprintf(stderr, "vlCheckUpdate: current=%s latest=%s updateNeeded= %s\n", info.currentVersion.c_str(),
               info.latestVersion.c_str(), info.updateNeeded ? "true" : "false");
  return info;
}

std::string encodeUpdateInfo(const UpdateInfo& info) {
  // The ordered type keeps insertion order; the plain json type would sort the keys.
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
  // The queued function owns its copies of the channel and script, since it may run after this
  // call has returned.
  channel.dispatch([channel, script = std::move(script)] { channel.eval(script); });
}

std::string vlCheckUpdate(const PageChannel& channel, const Site& site, WorkerPool& pool) {
  if (!channel) return {};
  // The pool is captured by reference and must still exist when the channel runs this function.
  // The task inside copies the channel and site, so it does not depend on the caller's objects.
  channel.dispatch([channel, site, &pool] {
    pool.submit([channel, site] { deliverUpdateResult(channel, runCheck(site)); });
  });
  return {};
}

}  // namespace vl::update
