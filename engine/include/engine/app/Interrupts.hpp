#pragma once

namespace engine {

/// The signals that end a run the orderly way: SIGINT, SIGTERM, SIGHUP (the terminal went) and
/// SIGQUIT. While a scope is alive their handler only notes the signal; the frame loop ends
/// after the frame it is in (or at once, before the first frame) and the program still writes
/// what it writes at its end. A program makes its first scope before anything else, so that a
/// signal in the first milliseconds of start-up is noted too; AppRunner::Run holds one of its
/// own. The outermost scope clears the note and installs the handler; when it ends, the
/// handlers that were there before come back. Main thread only.
class InterruptScope {
public:
  InterruptScope();
  ~InterruptScope();
  InterruptScope(const InterruptScope&) = delete;
  InterruptScope& operator=(const InterruptScope&) = delete;

  /// True once one of the signals has arrived under a live scope.
  static bool Interrupted();
  /// The last such signal, or 0.
  static int Signal();
};

}  // namespace engine
