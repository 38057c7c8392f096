#pragma once
// A multicast event: handlers run in the order they subscribed. Invoking works
// on a snapshot of the handlers, so a handler may subscribe or unsubscribe
// (itself or another) while the event is being raised; the change applies
// from the next raise on.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace qor::engine {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using Token = uint64_t;  // identifies one subscription

  Token Subscribe(Handler handler) {
    const Token token = ++lastToken_;
    handlers_.push_back({token, std::move(handler)});
    return token;
  }

  // Removes the subscription; an unknown or already removed token is ignored.
  void Unsubscribe(Token token) {
    std::erase_if(handlers_, [token](const Entry& entry) { return entry.token == token; });
  }

  bool HasHandlers() const { return !handlers_.empty(); }

  void Invoke(const Args&... args) const {
    const std::vector<Entry> snapshot = handlers_;
    for (const Entry& entry : snapshot)
      entry.handler(args...);
  }

 private:
  struct Entry {
    Token token;
    Handler handler;
  };

  std::vector<Entry> handlers_;
  Token lastToken_ = 0;
};

}  // namespace qor::engine
