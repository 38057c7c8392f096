#pragma once
// A fixed ring that one thread writes and one other thread reads, without
// locks: the frame hands changes to the audio callback through it, so
// neither ever waits for the other. A full ring refuses a push.

#include <array>
#include <atomic>
#include <cstddef>

namespace qor::player {

template <class T, size_t Capacity>
class SpscRing {
  static_assert(Capacity >= 2 && (Capacity & (Capacity - 1)) == 0, "a power of two");

 public:
  // Writer's side. False when the ring is full (the item is dropped).
  bool Push(const T& item) {
    const size_t head = head_.load(std::memory_order_relaxed);
    if (head - tail_.load(std::memory_order_acquire) >= Capacity) return false;
    items_[head & (Capacity - 1)] = item;
    head_.store(head + 1, std::memory_order_release);
    return true;
  }

  // Reader's side. False when the ring is empty.
  bool Pop(T& item) {
    const size_t tail = tail_.load(std::memory_order_relaxed);
    if (tail == head_.load(std::memory_order_acquire)) return false;
    item = items_[tail & (Capacity - 1)];
    tail_.store(tail + 1, std::memory_order_release);
    return true;
  }

 private:
  std::array<T, Capacity> items_{};
  alignas(64) std::atomic<size_t> head_{0};  // next slot to write
  alignas(64) std::atomic<size_t> tail_{0};  // next slot to read
};

}  // namespace qor::player
