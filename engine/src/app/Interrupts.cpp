#include "engine/app/Interrupts.hpp"

#include <array>
#include <csignal>

namespace engine {
namespace {

constexpr std::array<int, 4> kSignals{SIGINT, SIGTERM, SIGHUP, SIGQUIT};

volatile std::sig_atomic_t lastSignal = 0;
int depth = 0;
std::array<struct sigaction, kSignals.size()> previous{};

void NoteSignal(int signal) { lastSignal = signal; }

}  // namespace

InterruptScope::InterruptScope() {
  if (depth++ > 0) return;
  lastSignal = 0;
  struct sigaction action{};
  action.sa_handler = NoteSignal;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a blocking call the signal cuts short returns, so the loop sees it sooner.
  action.sa_flags = 0;
  for (std::size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &action, &previous[i]);
}

InterruptScope::~InterruptScope() {
  if (--depth > 0) return;
  for (std::size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &previous[i], nullptr);
}

bool InterruptScope::Interrupted() { return lastSignal != 0; }

int InterruptScope::Signal() { return lastSignal; }

}  // namespace engine
