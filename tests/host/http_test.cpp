// The HTTP client against a real local server.
#include <gtest/gtest.h>

#include "core/http.h"
#include "fixture_server.h"

TEST(Http, StatusBodyHeadersRedirectsAndTheBodyCap) {
  FixtureServer server(nlohmann::json{{"/ok", {{"body", "hello"}}},
                        {"/moved", {{"redirect", "/ok"}}},
                        {"/gone", {{"status", 503}, {"body", "busy"}}},
                        {"/big", {{"bodyBytes", 5000}}}});
  auto r = vl::http::get({.url = server.base() + "/ok", .headers = {{"X-Probe", "1"}}});
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "hello");
  // The fixture reports requests over its own pipe, so the report can arrive after the response;
  // hence the wait.
  auto seen = server.waitRequests(1);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0]["headers"]["x-probe"], "1");

  // The client follows the redirect itself: status and body are those of /ok.
  r = vl::http::get({.url = server.base() + "/moved"});
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "hello");

  // ok means that an exchange took place, not that it succeeded: a 503 still has ok set, and
  // callers must look at status.
  r = vl::http::get({.url = server.base() + "/gone"});
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.status, 503);

  // Of the 5000 bytes the first 4096 are kept and overLimit is set, while ok stays true. Below, a
  // body exactly as long as the cap is not over it.
  r = vl::http::get({.url = server.base() + "/big", .maxBody = 4096});
  EXPECT_TRUE(r.ok);
  EXPECT_TRUE(r.overLimit);
  EXPECT_EQ(r.body.size(), 4096u);

  r = vl::http::get({.url = server.base() + "/big", .maxBody = 5000});
  EXPECT_FALSE(r.overLimit);
  EXPECT_EQ(r.body.size(), 5000u);
}

TEST(Http, TransportFailuresCarryAMessage) {
  int port;
  {
    // Started only to obtain a port that was just in use and is free again.
    FixtureServer server(nlohmann::json::object());
    port = server.port();
  }  // closed: nothing listens there now
  auto r = vl::http::get({.url = "http://127.0.0.1:" + std::to_string(port) + "/x", .timeoutMs = 2000});
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.error.empty());

  FixtureServer slow(nlohmann::json{{"/hang", {{"hang", true}}}});
  auto start = std::chrono::steady_clock::now();
  r = vl::http::get({.url = slow.base() + "/hang", .timeoutMs = 500});
  EXPECT_FALSE(r.ok);
  // Well above the 500 ms timeout, to leave room for a slow machine.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
}

TEST(Http, ProxiesComeFromTheEnvironment) {
  // The fixture answers a proxied request by its absolute address.
  FixtureServer proxy(nlohmann::json{{"http://proxied.test/ok", {{"body", "via proxy"}}}});
  setenv("http_proxy", proxy.base().c_str(), 1);
  auto r = vl::http::get({.url = "http://proxied.test/ok", .timeoutMs = 5000});
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "via proxy");

  // The host comes second, after a comma and a space, so the list must be split and its entries
  // trimmed to match.
  setenv("no_proxy", "example.org, proxied.test", 1);
  r = vl::http::get({.url = "http://proxied.test/ok", .timeoutMs = 3000});
  EXPECT_NE(r.body, "via proxy") << "a host in no_proxy is reached directly";
  unsetenv("no_proxy");
  unsetenv("http_proxy");

  // The variables must be looked up again for this request; a proxy remembered from the first one
  // would still answer.
  r = vl::http::get({.url = "http://proxied.test/ok", .timeoutMs = 3000});
  EXPECT_FALSE(r.ok && r.body == "via proxy") << "no proxy once the variables are gone";
  EXPECT_EQ(proxy.waitRequests(1).size(), 1u);
}
