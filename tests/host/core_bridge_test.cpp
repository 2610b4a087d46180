// Bridge call decoding, reply encoding and the quoting of host-to-page scripts.
#include <gtest/gtest.h>

#include "core/bridge.h"
#include "core/quote.h"

using nlohmann::json;

// The result is a script string literal, not JSON: forms such as \x1b and \v exist only in
// scripts. Letters outside ASCII and the slash pass through unchanged.
TEST(Quote, EscapesQuotesBackslashesAndControls) {
  struct Case {
    std::string in, out;
  };
  // The case with a zero byte gives its length, 5, because a plain literal would end at that byte
  // and lose the x.
  const Case cases[] = {
      {"tts_7", R"("tts_7")"},
      {"", R"("")"},
      {R"(a"b\c)", R"("a\"b\\c")"},
      {"line\nnext\r\ttab", R"("line\nnext\r\ttab")"},
      {std::string("nul\0x", 5), R"("nul\x00x")"},
      {"\x1b\x7f\b\f\v", R"("\x1b\x7f\b\f\v")"},
      {"かな / ژاپنی", R"("かな / ژاپنی")"},
  };
  for (const auto& c : cases) EXPECT_EQ(vl::quote(c.in), c.out);
}

TEST(Bridge, DecodesArgumentsAndEncodesResults) {
  vl::Bridge b;
  std::string seen;
  b.bindTyped("vlOpenURL", [&](std::string url) {
    seen = url;
    return std::string("ok");
  });
  b.bindTyped("vlWinIsMaximized", [] { return true; });
  b.bindTyped("vlFetchTTS", [](std::string text, std::string lang) {
    // An empty error text means success and the value is the reply. For "fail" the text is "boom",
    // so the call is rejected with it and the value is dropped.
    return vl::WithError<std::string>{text + "|" + lang, text == "fail" ? "boom" : ""};
  });

  struct Case {
    const char* name;
    const char* args;
    bool ok;
    std::string value;
  };
  // Too few and too many arguments are both rejected before the function runs. A name that was
  // never bound is no failure: it answers null.
  const Case cases[] = {
      {"vlOpenURL", R"(["https://x.test/"])", true, R"("ok")"},
      {"vlOpenURL", "[]", false, vl::kArgumentsMismatch},
      {"vlOpenURL", R"(["a","b"])", false, vl::kArgumentsMismatch},
      {"vlOpenURL", "[null]", true, R"("ok")"},  // undefined travels as null, arrives as ""
      {"vlWinIsMaximized", "[]", true, "true"},
      {"vlFetchTTS", R"(["こんにちは","ja"])", true, R"("こんにちは|ja")"},
      {"vlFetchTTS", R"(["fail","ja"])", false, "boom"},
      {"vlNothing", R"([1,2])", true, "null"},
  };
  for (const auto& c : cases) {
    vl::Reply r = b.call(c.name, json::parse(c.args));
    EXPECT_EQ(r.ok, c.ok) << c.name << c.args;
    EXPECT_EQ(r.value, c.value) << c.name << c.args;
  }
  // The last vlOpenURL call that ran was the one with null, and it overwrote the address from the
  // first case with an empty string.
  EXPECT_EQ(seen, "");

  // A wrong JSON type rejects with the reader's message and never reaches the function.
  seen = "untouched";
  vl::Reply r = b.call("vlOpenURL", json::parse("[5]"));
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.value.find("type must be string"), std::string::npos) << r.value;
  EXPECT_EQ(seen, "untouched");
}

TEST(Bridge, ParsesMessagesAndAnswersEveryCallThatSaysWhereTheAnswerGoes) {
  auto m = vl::Bridge::parseMessage(R"({"doc":"d1","id":3,"name":"vlInit","args":[]})");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->doc, "d1");
  EXPECT_EQ(m->id, 3);
  EXPECT_EQ(m->name, "vlInit");
  EXPECT_EQ(m->error, "");
  // No document or no integer id: nothing to answer.
  for (const char* bad : {"", "nope", "[]", R"({"doc":"d","id":"3","name":"x","args":[]})",
                          R"({"id":3,"name":"x","args":[]})", R"({"doc":"d","id":1.5,"name":"x","args":[]})",
                          R"({"id":3,"doc":)"}) {
    EXPECT_FALSE(vl::Bridge::parseMessage(bad)) << bad;
  }
  // The rest are calls the host cannot run; each is rejected with its reason.
  vl::Bridge b;
  b.bindTyped("vlEcho", [](std::string s) { return s; });
  // 100,000 nested arrays, far beyond the limit of 32 levels, so the reader has to stop early
  // instead of following them down.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // Puts the faulty escape after 100,000 characters, so a reason that quoted the text in full
  // would break the size limit checked below.
  const std::string longText(100000, 'x');
  struct Case {
    std::string text, reason;
  };
  // In the raw strings \xff is a backslash and letters, which is a bad JSON escape. The last case
  // is an ordinary literal and holds the real bytes FF and FE, which are bad UTF-8.
  const Case cases[] = {
      {R"({"doc":"d","id":7,"name":"vlEcho","args":["\ud800"]})", "surrogate U+D800..U+DBFF must be followed"},
      {R"({"doc":"d","id":7,"name":"vlEcho","args":[")" + longText + R"(\udc00"]})", "surrogate"},
      {R"({"doc":"d","id":7,"name":"vlEcho","args":[)" + deep + "]}", "nested deeper than 32 levels"},
      {R"({"doc":"d","id":7,"name":"vlEcho","args":{}})", "expected a name and an array of arguments"},
      {R"({"doc":"d","id":7,"name":"vlEcho","args":["a\xff"]})", "unreadable call"},
      {"{\"doc\":\"d\",\"id\":7,\"name\":\"vlEcho\",\"args\":[\"bad \xff\xfe bytes\"]}", "invalid"},
  };
  for (const auto& c : cases) {
    auto msg = vl::Bridge::parseMessage(c.text);
    ASSERT_TRUE(msg) << c.reason;
    // The document and id are recovered although the message as a whole cannot be read, since
    // without them the page's call would never be answered.
    EXPECT_EQ(msg->doc, "d");
    EXPECT_EQ(msg->id, 7);
    vl::Reply r = b.answer(*msg);
    EXPECT_FALSE(r.ok);
    // rfind with position 0 can match only at the start, so this checks the prefix.
    EXPECT_EQ(r.value.rfind("unreadable call: ", 0), 0u) << r.value;
    EXPECT_NE(r.value.find(c.reason), std::string::npos) << r.value;
    EXPECT_LT(r.value.size(), 300u) << r.value;  // the message's text is quoted cut short
    // The reason travels inside a script, so it is valid UTF-8 whatever the message held.
    EXPECT_NO_THROW((void)json(r.value).dump()) << r.value;
  }
  EXPECT_EQ(b.answer(*m).value, "null");  // vlInit is not bound here: an ordinary call
}

// A value is already JSON text and goes into the script as it stands; a reason is plain text and
// is quoted on the way. The leading check makes the script do nothing in a page that has no
// __vlSettle.
TEST(Bridge, SettleScriptsCarryValuesAsLiteralsAndReasonsAsStrings) {
  EXPECT_EQ(vl::settleScript("ab", 4, {true, R"("{\"status\":\"ok\"}")"}),
            R"(window.__vlSettle&&window.__vlSettle("ab",4,true,"{\"status\":\"ok\"}");)");
  EXPECT_EQ(vl::settleScript("ab", 5, {false, "say \"no\"\n"}),
            R"(window.__vlSettle&&window.__vlSettle("ab",5,false,"say \"no\"\n");)");
}

#include "core/http.h"

// One byte left over gives two padding signs, two bytes give one, none gives none. In the last
// case FF FE 00 becomes "//4A" and 3E 3F becomes "Pj8=", so a zero byte in the middle does not end
// the input.
TEST(Base64, StandardAlphabetWithPadding) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
      {std::string("\xff\xfe\x00\x3e\x3f", 5), "//4APj8="},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(vl::http::base64(in), out);
}
