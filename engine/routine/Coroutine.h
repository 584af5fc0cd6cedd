// The coroutine names the routines use, from the standard header where the library has it and
// from the Coroutines TS header where it does not (the WebAssembly toolchain's library has only
// <experimental/coroutine>; its compiler looks the traits up there).
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace engine::coro
#endif
