#include "engine/core/event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qor::engine {
namespace {

TEST(Event, CallsHandlersInSubscriptionOrder) {
  Event<int> event;
  std::vector<std::string> calls;
  event.Subscribe([&](int value) { calls.push_back("a" + std::to_string(value)); });
  event.Subscribe([&](int value) { calls.push_back("b" + std::to_string(value)); });
  event.Invoke(7);
  EXPECT_EQ(calls, (std::vector<std::string>{"a7", "b7"}));
}

TEST(Event, UnsubscribedHandlerIsNotCalledAndOthersKeepTheirOrder) {
  Event<> event;
  std::vector<int> calls;
  event.Subscribe([&] { calls.push_back(1); });
  const auto second = event.Subscribe([&] { calls.push_back(2); });
  event.Subscribe([&] { calls.push_back(3); });
  event.Unsubscribe(second);
  event.Unsubscribe(second);  // a second removal is harmless
  event.Invoke();
  EXPECT_EQ(calls, (std::vector<int>{1, 3}));
  EXPECT_TRUE(event.HasHandlers());
}

TEST(Event, HandlerMayUnsubscribeItselfWhileRaised) {
  Event<> event;
  int calls = 0;
  Event<>::Token token = 0;
  token = event.Subscribe([&] {
    ++calls;
    event.Unsubscribe(token);
  });
  event.Invoke();
  event.Invoke();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(event.HasHandlers());
}

// A raise calls the handlers subscribed when it began, however many there
// are: one subscribed by a handler waits for the next raise, and one
// unsubscribed by a handler is still called in this one.
TEST(Event, ARaiseCallsTheHandlersOfItsStartWhateverTheirNumber) {
  for (const int count : {1, 4, 5, 9}) {
    SCOPED_TRACE(count);
    Event<> event;
    std::vector<int> calls;
    std::vector<Event<>::Token> tokens;
    for (int i = 0; i < count; ++i) {
      tokens.push_back(event.Subscribe([&, i] {
        calls.push_back(i);
        if (i == 0) {
          event.Subscribe([&] { calls.push_back(100); });
          if (count > 1) event.Unsubscribe(tokens.back());
        }
      }));
    }
    event.Invoke();
    std::vector<int> expected;
    for (int i = 0; i < count; ++i) expected.push_back(i);
    EXPECT_EQ(calls, expected);
    calls.clear();
    event.Invoke();
    EXPECT_EQ(calls.back(), 100);
  }
}

}  // namespace
}  // namespace qor::engine
