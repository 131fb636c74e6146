#include "engine/core/Debug.hpp"

#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct LogState {
  // Lines may come from workers (atlases prepared while the window opens): one line at a time
  // reaches stderr and the listeners. Recursive, as a listener may itself log.
  std::recursive_mutex mutex;
  std::vector<std::pair<int, Debug::Listener>> listeners;
  int nextToken = 1;
  LogLevel echoLevel = LogLevel::Info;
};

LogState& LogStore() {
  static LogState state;
  return state;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
    default: return "";
  }
}

}  // namespace

void Debug::Log(std::string_view message) { Write(LogLevel::Info, message); }
void Debug::LogWarning(std::string_view message) { Write(LogLevel::Warning, message); }
void Debug::LogError(std::string_view message) { Write(LogLevel::Error, message); }

int Debug::AddListener(Listener listener) {
  auto& s = LogStore();
  std::lock_guard lock(s.mutex);
  s.listeners.emplace_back(s.nextToken, std::move(listener));
  return s.nextToken++;
}

void Debug::RemoveListener(int token) {
  std::lock_guard lock(LogStore().mutex);
  auto& l = LogStore().listeners;
  std::erase_if(l, [token](const auto& entry) { return entry.first == token; });
}

void Debug::SetEchoLevel(LogLevel level) { LogStore().echoLevel = level; }

void Debug::Write(LogLevel level, std::string_view message) {
  auto& s = LogStore();
  std::lock_guard lock(s.mutex);
  if (level >= s.echoLevel) {
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
  }
  // A listener may add or remove listeners; work on the list as it stood.
  auto snapshot = s.listeners;
  for (auto& [token, listener] : snapshot) listener(level, message);
}

}  // namespace engine
