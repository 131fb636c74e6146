#pragma once
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

/// The engine's log. Every line goes to stderr and to the listeners, in the order they were added.
/// Listeners are how tests capture log lines and how the application counts errors. Any thread
/// may log: lines go out one at a time, each to stderr and then to every listener.
class Debug {
public:
  using Listener = std::function<void(LogLevel, std::string_view)>;

  static void Log(std::string_view message);
  static void LogWarning(std::string_view message);
  static void LogError(std::string_view message);

  template <class... Args> static void Log(fmt::format_string<Args...> f, Args&&... args) {
    Log(std::string_view(fmt::format(f, std::forward<Args>(args)...)));
  }
  template <class... Args> static void LogWarning(fmt::format_string<Args...> f, Args&&... args) {
    LogWarning(std::string_view(fmt::format(f, std::forward<Args>(args)...)));
  }
  template <class... Args> static void LogError(fmt::format_string<Args...> f, Args&&... args) {
    LogError(std::string_view(fmt::format(f, std::forward<Args>(args)...)));
  }

  /// Returns a token for RemoveListener.
  static int AddListener(Listener listener);
  static void RemoveListener(int token);

  /// Lines below this level are not written to stderr (listeners still get them). Tests raise it
  /// to keep their output readable.
  static void SetEchoLevel(LogLevel level);

private:
  static void Write(LogLevel level, std::string_view message);
};

}  // namespace engine
