#pragma once

namespace menagerie {

/// A bill a tour visitor drops, as the visitor sees it: it gets its value, then is told when its
/// drop has landed. Implemented by the ground bill, which builds on the visitors.
class GroundCash {
public:
  virtual void SetValue(int value) = 0;
  virtual void Land() = 0;

protected:
  ~GroundCash() = default;
};

}  // namespace menagerie
