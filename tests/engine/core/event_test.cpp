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

}  // namespace
}  // namespace qor::engine
