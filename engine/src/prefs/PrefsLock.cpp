/*
 * Takes an exclusive flock without waiting and ties it to one descriptor, which is kept only when
 * the lock was won. A move hands the descriptor on and leaves -1 behind, so it is closed once.
 */
#include "prefs/PrefsLock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace engine {

PrefsLock PrefsLock::Acquire(const std::filesystem::path& lockFile) {
  const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return PrefsLock(State::Unavailable, -1, std::strerror(errno));
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return PrefsLock(State::Held, fd, {});
  // Saved first because `close` may overwrite errno.
  const int error = errno;
  ::close(fd);
  if (error == EWOULDBLOCK) return PrefsLock(State::InUse, -1, {});
  return PrefsLock(State::Unavailable, -1, std::strerror(error));
}

PrefsLock::~PrefsLock() {
  // Closing the last descriptor of the open file releases the lock.
  if (fd_ >= 0) ::close(fd_);
}

PrefsLock::PrefsLock(PrefsLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), state_(other.state_), error_(std::move(other.error_)) {}

PrefsLock& PrefsLock::operator=(PrefsLock&& other) noexcept {
  if (this != &other) {
    // A lock already held here is released before the other one is taken over.
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    state_ = other.state_;
    error_ = std::move(other.error_);
  }
  return *this;
}

}  // namespace engine
