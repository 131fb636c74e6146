#pragma once
// The C++20 library parts the engine and the game use, under their standard names, where the
// standard library lacks them. The browser's (libc++ 14) has coroutines only as
// <experimental/coroutine>, no std::jthread, no std::bit_cast and no from_chars for floating-point
// numbers; there this header is included ahead of every source (see cmake/WebPlatform.cmake).
// Elsewhere it is the standard headers alone.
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
}  // namespace std
#endif

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000
#include <bit>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>

namespace std {

#if !defined(__cpp_lib_bit_cast)
// The same bits read as another type of the same size; not usable in constant expressions.
template <typename To, typename From>
  requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>)
To bit_cast(const From& from) noexcept {
  To to;
  memcpy(&to, &from, sizeof(To));
  return to;
}
#endif

// A thread that joins when it goes out of scope; stop tokens are not bridged.
class jthread {
public:
  jthread() noexcept = default;
  template <typename F, typename... Args>
  explicit jthread(F&& f, Args&&... args) : thread_(std::forward<F>(f), std::forward<Args>(args)...) {}
  jthread(jthread&&) noexcept = default;
  jthread& operator=(jthread&& other) noexcept {
    if (thread_.joinable()) thread_.join();
    thread_ = std::move(other.thread_);
    return *this;
  }
  ~jthread() {
    if (thread_.joinable()) thread_.join();
  }
  bool joinable() const noexcept { return thread_.joinable(); }
  void join() { thread_.join(); }

private:
  std::thread thread_;
};

// Decimal only, as the callers use it: like the standard one, no leading space or '+'.
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
  if (first == last || std::isspace(static_cast<unsigned char>(*first)) || *first == '+')
    return {first, errc::invalid_argument};
  const std::string text(first, last);
  char* end = nullptr;
  const double parsed = std::strtod(text.c_str(), &end);
  if (end == text.c_str()) return {first, errc::invalid_argument};
  value = parsed;
  return {first + (end - text.c_str()), errc()};
}

inline from_chars_result from_chars(const char* first, const char* last, float& value) {
  double wide = 0.0;
  const from_chars_result result = from_chars(first, last, wide);
  if (result.ec == errc()) value = static_cast<float>(wide);
  return result;
}

}  // namespace std
#endif
