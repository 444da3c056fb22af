#pragma once
// A value that the normal flow changes and signal handlers read. A handler
// can interrupt the flow between any two stores, so the value is kept twice:
// the flow writes the copy no handler reads, then makes it the current one
// with a single store to a lock-free atomic. A handler sees all of the old
// value or all of the new, never a mix. The signal fences keep the compiler
// from moving the copy's stores past the switch, or a handler's loads before
// it.
//
// One writer (the normal flow of one thread); readers only in that thread's
// signal handlers, which run to their end before the flow goes on, so the
// copy a handler reads is never written while it reads.

#include <atomic>
#include <type_traits>

namespace zkp::terminal_signals {

template <typename T>
class SignalShared {
  static_assert(std::is_trivially_copyable_v<T>, "a handler reads the bytes as they are");
  static_assert(std::atomic<int>::is_always_lock_free, "a handler may only use lock-free atomics");

 public:
  // The value as last published. Safe in a signal handler.
  const T& current() const {
    const int index = current_.load(std::memory_order_relaxed);
    std::atomic_signal_fence(std::memory_order_acquire);
    return copies_[index];
  }

  // Applies `change` to a copy of the current value, then publishes it. Not
  // for a signal handler.
  template <typename Change>
  void update(Change&& change) {
    const int next = 1 - current_.load(std::memory_order_relaxed);
    copies_[next] = copies_[1 - next];
    change(copies_[next]);
    std::atomic_signal_fence(std::memory_order_release);
    current_.store(next, std::memory_order_relaxed);
  }

 private:
  T copies_[2]{};
  std::atomic<int> current_{0};
};

}  // namespace zkp::terminal_signals
