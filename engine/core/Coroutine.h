#pragma once
// The coroutine machinery under its standard names. The browser build's libc++ 13 still keeps
// it in <experimental/coroutine>, under std::experimental; clang 14 accepts it from there.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
