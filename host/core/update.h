#pragma once
// The update check: reads the maker's app catalogue, compares the version
// listed for this application with our own and hands the outcome to the page
// through its callback __vlUpdateResult. Nothing is downloaded or installed.
#include <string>
#include <string_view>

#include "core/page_channel.h"

namespace vl {

class WorkerPool;

namespace update {

inline constexpr const char* kAppId = "velmora-language";
inline constexpr const char* kUserAgent = "Mozilla/5.0 (Windows NT 10.0; Win64; x64) VelmoraLanguage";
inline constexpr const char* kAccept = "application/json,*/*";
inline constexpr long kTimeoutMs = 12000;
inline constexpr std::size_t kMaxBody = 2097152;  // 2 MiB

// Where the catalogue and the store page live.
struct Site {
  std::string catalogueUrl;  // <site>/api/content
  std::string storeUrl;      // <site>/app?id=velmora-language
};

// The maker's site: VELMORA_SITE_URL when set and not empty, otherwise the
// address the program was built with. A trailing slash is dropped.
std::string siteBase();
Site siteFor(std::string_view base);

struct UpdateInfo {
  bool updateNeeded = false;
  std::string currentVersion;
  std::string latestVersion;
  std::string url;
  std::string error;  // empty: the check succeeded (the key is then left out)
};

// A value or the message of what went wrong.
struct Fetched {
  std::string value;
  std::string error;
};

// 1 when a > b, -1 when a < b, 0 when equal. A leading "v" is dropped; the
// release parts at the dots are compared as numbers of any length (a part
// that is not all digits counts as 0, a missing one as 0); a pre-release
// ("1.6-beta", after a "-") comes before its release; build data after "+"
// does not count.
int compareVersions(std::string_view a, std::string_view b);

// GET `address` with our headers; the body (at most kMaxBody bytes) of a 200
// answer, otherwise an error such as "GET <address>: HTTP 503".
Fetched httpGetBody(const std::string& address);

// The trimmed version listed for kAppId in the catalogue at `catalogueUrl`,
// or one of the "update check: ..." failures.
Fetched fetchSiteVersion(const std::string& catalogueUrl);

// The whole check: fetch, compare, log one line on standard error.
UpdateInfo runCheck(const Site& site);

// Compact JSON in the order updateNeeded, currentVersion, latestVersion, url, error.
std::string encodeUpdateInfo(const UpdateInfo& info);

// Queues "window.__vlUpdateResult(<json>);" for the window thread.
void deliverUpdateResult(const PageChannel& channel, const UpdateInfo& info);

// The page function: returns "" at once. With a page channel, one check is
// started in `pool` (queued through the channel, so this call's own reply
// reaches the page first) and ends with exactly one delivery.
std::string vlCheckUpdate(const PageChannel& channel, const Site& site, WorkerPool& pool);

}  // namespace update
}  // namespace vl
