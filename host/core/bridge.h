#pragma once
// The page bridge: a table of named host functions that the page calls with a
// JSON array of arguments, and the scripts that carry replies back.
//
// Registration takes an ordinary C++ callable. Its parameters are decoded from
// the JSON arguments (a JSON null arrives as the parameter type's empty value),
// its result is encoded as JSON. A callable may instead return
// `WithError<T>`: a non-empty error rejects the page's promise with its text.
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace vl {

// The outcome of one call, ready to settle the page's promise.
struct Reply {
  bool ok = true;
  std::string value;  // JSON text of the result when ok; the rejection reason otherwise
};

template <class T>
struct WithError {
  T value{};
  std::string error;  // empty: success
};

inline constexpr const char* kArgumentsMismatch = "function arguments mismatch";

namespace detail {
template <class T>
struct IsWithError : std::false_type {};
template <class T>
struct IsWithError<WithError<T>> : std::true_type {};

template <class T>
T decodeArg(const nlohmann::json& j) {
  if (j.is_null()) return T{};
  return j.get<T>();
}

template <class R>
Reply encodeResult(R&& r) {
  try {
    if constexpr (IsWithError<std::decay_t<R>>::value) {
      if (!r.error.empty()) return {false, r.error};
      return {true, nlohmann::json(r.value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)};
    } else {
      return {true, nlohmann::json(r).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)};
    }
  } catch (const nlohmann::json::exception&) {
    return {true, "null"};
  }
}

template <class F, class R, class... Args>
std::function<Reply(const nlohmann::json&)> makeInvoker(F f, std::function<R(Args...)>*) {
  return [f = std::move(f)](const nlohmann::json& args) mutable -> Reply {
    if (!args.is_array() || args.size() != sizeof...(Args)) return {false, kArgumentsMismatch};
    std::tuple<std::decay_t<Args>...> decoded;
    try {
      size_t i = 0;
      std::apply([&](auto&... a) { ((a = decodeArg<std::decay_t<decltype(a)>>(args[i++])), ...); }, decoded);
    } catch (const nlohmann::json::exception& e) {
      return {false, e.what()};
    }
    if constexpr (std::is_void_v<R>) {
      std::apply(f, decoded);
      return {true, "null"};
    } else {
      return encodeResult(std::apply(f, decoded));
    }
  };
}
}  // namespace detail

using Invoker = std::function<Reply(const nlohmann::json& args)>;

// Wraps a typed callable into an invoker that decodes arguments and encodes
// the result.
template <class F>
Invoker makeInvoker(F f) {
  using Sig = decltype(std::function{f});
  return detail::makeInvoker(std::move(f), static_cast<Sig*>(nullptr));
}

class Bridge {
 public:
  // Registers `f` under `name`, replacing an earlier function of that name.
  void bind(const std::string& name, Invoker inv);
  template <class F>
  void bindTyped(const std::string& name, F f) {
    bind(name, makeInvoker(std::move(f)));
  }

  bool has(const std::string& name) const;
  std::vector<std::string> names() const;  // in registration order

  // Runs one call. An unknown name gives the reply null; a wrong argument
  // count or type gives a rejection.
  Reply call(const std::string& name, const nlohmann::json& args) const;

  // Decodes a raw message from the page's shim ({"doc","id","name","args"}).
  // A message that names its document and call id but cannot be read whole
  // (text that is not valid JSON or Unicode, such as a lone surrogate, nesting
  // past the limit, members of the wrong type) comes back with `error` set, so
  // the call can still be answered. Nothing when there is no call to answer.
  struct Message {
    std::string doc;
    long long id = 0;
    std::string name;
    nlohmann::json args;
    std::string error;  // non-empty: reject the call with this reason
  };
  static std::optional<Message> parseMessage(const std::string& text);

  // Runs a decoded message: its call, or its rejection when it was unreadable.
  Reply answer(const Message& m) const;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, Invoker> table_;
  std::vector<std::string> order_;
};

// The script that settles call `id` of document `doc` with `reply`.
std::string settleScript(const std::string& doc, long long id, const Reply& reply);

// The shim installed in every document before its first script: defines one
// page function per bound name and the settling entry point the host calls.
std::string shimScript(const std::string& messageHandlerName, const std::vector<std::string>& names);

}  // namespace vl
