#pragma once
#include "core/KLBehaviour.hpp"

namespace menagerie {

/// Base of every menu and panel: shown by activating its object, hidden by deactivating it.
class AMenu : public KLBehaviour {
public:
  virtual void Display();
  virtual void Hide();

protected:
  AMenu() = default;
};

}  // namespace menagerie
