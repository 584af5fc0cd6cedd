// Timed routines on C++20 coroutines: a routine runs its first step at once when started,
// up to its first wait, and resumes in the Routines stage once the wait has passed in
// scaled game time.
//
//   TimedRoutine Shoot() { co_await WaitSeconds{0.5}; ... }
//   _handle = scene.Service<RoutineService>().Start(*this, Shoot());
//
// A routine is owned by a component: it stops when that component stops being active and
// enabled (node deactivated, component disabled or destroyed).
#pragma once

#include "engine/routine/Coroutine.h"
#include <cstdint>
#include <exception>

namespace engine {

struct WaitSeconds {
  double seconds = 0.0;
};

class TimedRoutine {
 public:
  struct promise_type {
    double wakeAt = 0.0;       // scaled game time at which to resume
    bool waiting = false;
    std::exception_ptr error;

    TimedRoutine get_return_object() { return TimedRoutine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
    // Filled in by the routine service before each resume.
    double now = 0.0;
    auto await_transform(WaitSeconds wait) {
      struct Awaiter {
        promise_type& p;
        double seconds;
        bool await_ready() const noexcept { return false; }
        void await_suspend(coro::coroutine_handle<>) noexcept {
          p.wakeAt = p.now + (seconds > 0.0 ? seconds : 0.0);
          p.waiting = true;
        }
        void await_resume() const noexcept {}
      };
      return Awaiter{*this, wait.seconds};
    }
  };

  TimedRoutine() = default;
  TimedRoutine(TimedRoutine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  TimedRoutine& operator=(TimedRoutine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = other.handle_;
      other.handle_ = {};
    }
    return *this;
  }
  TimedRoutine(const TimedRoutine&) = delete;
  TimedRoutine& operator=(const TimedRoutine&) = delete;
  ~TimedRoutine() {
    if (handle_) handle_.destroy();
  }

  coro::coroutine_handle<promise_type> Release() {
    auto h = handle_;
    handle_ = {};
    return h;
  }

 private:
  explicit TimedRoutine(coro::coroutine_handle<promise_type> h) : handle_(h) {}
  coro::coroutine_handle<promise_type> handle_;
};

}  // namespace engine
