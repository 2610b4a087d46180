/*
 * Carries calls from the page to host functions and their results back. A function defined by the
 * shim posts its document, call id, name and arguments as JSON; parseMessage decodes that, answer
 * runs or rejects it, and settleScript builds the script that settles the promise waiting under
 * the same id. One mutex guards the function table and the list of names together, and it is not
 * held while a host function runs.
 */
#include "core/bridge.h"

#include <limits>

#include "core/json_text.h"
#include "core/quote.h"

namespace vl {

void Bridge::bind(const std::string& name, Invoker inv) {
  std::lock_guard lock(mutex_);
  // Only a new name joins the list, so binding again keeps the old position and names() holds no
  // duplicates.
  if (!table_.count(name)) order_.push_back(name);
  table_[name] = std::move(inv);
}

bool Bridge::has(const std::string& name) const {
  std::lock_guard lock(mutex_);
  return table_.count(name) != 0;
}

std::vector<std::string> Bridge::names() const {
  std::lock_guard lock(mutex_);
  return order_;
}

Reply Bridge::call(const std::string& name, const nlohmann::json& args) const {
  // The invoker is copied out and run after the lock is released: a host function may then use the
  // bridge itself without deadlock, and a bind during the call cannot destroy what is running.
  // Since each call runs a copy, state a callable holds by value does not last from one call to
  // the next.
  Invoker inv;
  {
    std::lock_guard lock(mutex_);
    auto it = table_.find(name);
    if (it == table_.end()) return {true, "null"};
    inv = it->second;
  }
  return inv(args);
}

namespace {

// Reads the members that say where a reply goes (the top-level "doc" and
// "id") from a message that may be broken further on. Stops at the first
// fault, so a broken or deeply nested message costs at most one scan.
struct EnvelopeReader : nlohmann::json_sax<nlohmann::json> {
  std::optional<std::string> doc;
  std::optional<long long> id;
  std::string name;
  std::string fault;
  int depth = 0;
  std::string member;  // the top-level member being read

  // Depth 1 is the inside of the outermost value. In {"args":[{"id":5}],"id":7} the 5 is met at
  // depth 3 and passed over, and 7 is taken. If the outermost value is an array, no key sets
  // member and nothing matches.
  bool top() const { return depth == 1; }
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t v) override {
    if (top() && member == "id") id = v;
    return true;
  }
  // The parser reports integers without a minus sign here and negative ones to number_integer. A
  // value past the long long range is not stored.
  bool number_unsigned(number_unsigned_t v) override {
    if (top() && member == "id" && v <= static_cast<number_unsigned_t>(std::numeric_limits<long long>::max()))
      id = static_cast<long long>(v);
    return true;
  }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t& v) override {
    if (top() && member == "doc") doc = v;
    if (top() && member == "name") name = v;
    return true;
  }
  bool binary(binary_t&) override { return true; }
  bool open() {
    // Returning false ends the scan, but what was read before the fault stays in the reader.
    if (++depth > kMaxJsonDepth) {
      fault = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
      return false;
    }
    return true;
  }
  bool start_object(std::size_t) override { return open(); }
  bool start_array(std::size_t) override { return open(); }
  bool end_object() override { return --depth, true; }
  bool end_array() override { return --depth, true; }
  bool key(string_t& k) override {
    if (top()) member = k;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    fault = e.what();
    return false;
  }
};

}  // namespace

std::optional<Bridge::Message> Bridge::parseMessage(const std::string& text) {
  if (nestingWithin(text)) {
    // With exceptions off, broken text gives a discarded value, which is not an object, and so
    // falls through to the scan below.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_object()) {
      auto doc = j.find("doc");
      auto id = j.find("id");
      auto name = j.find("name");
      auto args = j.find("args");
      if (doc != j.end() && doc->is_string() && id != j.end() && id->is_number_integer() && name != j.end() &&
          name->is_string() && args != j.end() && args->is_array()) {
        return Message{doc->get<std::string>(), id->get<long long>(), name->get<std::string>(), *args, {}};
      }
    }
  }
  // Not a readable call. Answer it all the same when it says where the answer goes.
  EnvelopeReader reader;
  nlohmann::json::sax_parse(text, &reader);
  // Without both members there is no promise to settle. The shim writes doc and id first, so a
  // fault in the arguments comes after they have been read.
  if (!reader.doc || !reader.id) return std::nullopt;
  // No fault means the JSON itself was sound and a member was absent or of the wrong type.
  std::string why = reader.fault.empty() ? std::string("expected a name and an array of arguments") : reader.fault;
  return Message{*reader.doc, *reader.id, reader.name, nullptr, "unreadable call: " + cutText(why, 240)};
}

Reply Bridge::answer(const Message& m) const {
  // Tested before the call, because an unreadable message carries null arguments and perhaps an
  // empty name.
  if (!m.error.empty()) return {false, m.error};
  return call(m.name, m.args);
}

std::string settleScript(const std::string& doc, long long id, const Reply& reply) {
  std::string s = "window.__vlSettle&&window.__vlSettle(" + quote(doc) + "," + std::to_string(id) + ",";
  // A result is already JSON text and goes in as it stands, so an invoker must return valid JSON
  // or the script will not parse; a rejection reason is plain text and needs quoting. The leading
  // && makes the script do nothing in a document without the shim.
  s += reply.ok ? "true," + reply.value : "false," + quote(reply.value);
  s += ");";
  return s;
}

std::string shimScript(const std::string& handler, const std::vector<std::string>& names) {
  nlohmann::json list = names;
  // Each document draws its own 16 random bytes as an id, so a reply meant for an earlier document
  // is ignored. Adding 256 keeps leading zeros: 10 gives 266, "10a", then "0a". An entry leaves
  // pending before its promise settles, so a second reply to it finds nothing.
  return R"JS((function () {
  'use strict';
  if (Object.prototype.hasOwnProperty.call(window, '__vlSettle')) return;
  var channel = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers[)JS" +
         quote(handler) + R"JS(];
  if (!channel) return;
  var bytes = new Uint8Array(16);
  crypto.getRandomValues(bytes);
  var doc = Array.prototype.map.call(bytes, function (b) { return (b + 256).toString(16).slice(1); }).join('');
  var seq = 0;
  var pending = new Map();
  Object.defineProperty(window, '__vlSettle', {
    value: function (d, id, ok, value) {
      if (d !== doc) return;
      var p = pending.get(id);
      if (!p) return;
      pending.delete(id);
      if (ok) p.resolve(value); else p.reject(value);
    }
  });
  )JS" + list.dump() + R"JS(.forEach(function (name) {
    window[name] = function () {
      var args = Array.prototype.slice.call(arguments);
      return new Promise(function (resolve, reject) {
        var id = ++seq;
        pending.set(id, { resolve: resolve, reject: reject });
        try {
          channel.postMessage(JSON.stringify({ doc: doc, id: id, name: name, args: args }));
        } catch (e) {
          pending.delete(id);
          reject(String(e));
        }
      });
    };
  });
})();)JS";
}

}  // namespace vl
