#include "core/bridge.h"

#include "core/quote.h"

namespace vl {

void Bridge::bind(const std::string& name, Invoker inv) {
  std::lock_guard lock(mutex_);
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
  Invoker inv;
  {
    std::lock_guard lock(mutex_);
    auto it = table_.find(name);
    if (it == table_.end()) return {true, "null"};
    inv = it->second;
  }
  return inv(args);
}

std::optional<Bridge::Message> Bridge::parseMessage(const std::string& text) {
  auto j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) return std::nullopt;
  auto doc = j.find("doc");
  auto id = j.find("id");
  auto name = j.find("name");
  auto args = j.find("args");
  if (doc == j.end() || !doc->is_string() || id == j.end() || !id->is_number_integer() ||
      name == j.end() || !name->is_string() || args == j.end() || !args->is_array()) {
    return std::nullopt;
  }
  return Message{doc->get<std::string>(), id->get<long long>(), name->get<std::string>(), *args};
}

std::string settleScript(const std::string& doc, long long id, const Reply& reply) {
  std::string s = "window.__vlSettle&&window.__vlSettle(" + quote(doc) + "," + std::to_string(id) + ",";
  s += reply.ok ? "true," + reply.value : "false," + quote(reply.value);
  s += ");";
  return s;
}

std::string shimScript(const std::string& handler, const std::vector<std::string>& names) {
  nlohmann::json list = names;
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
