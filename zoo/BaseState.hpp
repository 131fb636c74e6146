#pragma once
#include <string>

namespace menagerie {

class StateMachine;

/// One state of a StateMachine; every step does nothing unless a state overrides it.
class BaseState {
public:
  BaseState(std::string name, StateMachine& stateMachine) : name(std::move(name)), stateMachine(stateMachine) {}
  virtual ~BaseState() = default;
  BaseState(const BaseState&) = delete;
  BaseState& operator=(const BaseState&) = delete;

  virtual void Enter() {}
  virtual void UpdateLogic() {}
  virtual void UpdatePhysics() {}
  virtual void Exit() {}

  /// A label for logs and tests; decisions never read it.
  const std::string name;
  StateMachine& stateMachine;
};

}  // namespace menagerie
