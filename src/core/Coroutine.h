#pragma once

// The coroutine names of the standard. Some standard libraries (the browser build's) still keep them
// under std::experimental only; there they are brought into std, where the compiler looks first.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace std
#endif
