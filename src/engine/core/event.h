#pragma once
// A multicast event: handlers run in the order they subscribed. Invoking works
// on a snapshot of the handlers, so a handler may subscribe or unsubscribe
// (itself or another) while the event is being raised; the change applies
// from the next raise on.

#include <algorithm>
#include <array>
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

  // Calls the handlers subscribed when the call began, from a copy, so that
  // a handler may subscribe or unsubscribe others. A few handlers are copied
  // onto the stack: an event raised during play then allocates nothing.
  void Invoke(const Args&... args) const {
    constexpr size_t OnStack = 4;
    if (handlers_.size() <= OnStack) {
      std::array<Entry, OnStack> snapshot;
      const size_t count = handlers_.size();
      std::copy(handlers_.begin(), handlers_.end(), snapshot.begin());
      for (size_t i = 0; i < count; ++i) snapshot[i].handler(args...);
      return;
    }
    const std::vector<Entry> snapshot = handlers_;
    for (const Entry& entry : snapshot)
      entry.handler(args...);
  }

 private:
  struct Entry {
    Token token = 0;
    Handler handler;
  };

  std::vector<Entry> handlers_;
  Token lastToken_ = 0;
};

}  // namespace qor::engine
