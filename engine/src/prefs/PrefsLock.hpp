#pragma once
#include <filesystem>
#include <string>
#include <utility>

namespace engine {

/// An advisory lock (flock) on a lock file beside the save, held from `Acquire` until the object
/// goes, so that two copies of the game on one data folder never both write the save. The lock is
/// per open file description, so a second store in the same process is refused as well.
class PrefsLock {
public:
  enum class State {
    Held,         // this object holds the lock
    InUse,        // another copy of the game (or another store) holds it
    Unavailable,  // the lock file cannot be created or locked here; `Error` says why
  };

  /// Creates `lockFile` if missing and takes the lock without waiting.
  static PrefsLock Acquire(const std::filesystem::path& lockFile);
  ~PrefsLock();
  PrefsLock(PrefsLock&& other) noexcept;
  PrefsLock& operator=(PrefsLock&& other) noexcept;
  PrefsLock(const PrefsLock&) = delete;
  PrefsLock& operator=(const PrefsLock&) = delete;

  State GetState() const { return state_; }
  const std::string& Error() const { return error_; }

private:
  PrefsLock(State state, int fd, std::string error) : fd_(fd), state_(state), error_(std::move(error)) {}

  int fd_ = -1;
  State state_ = State::Unavailable;
  std::string error_;
};

}  // namespace engine
