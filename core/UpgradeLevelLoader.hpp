#pragma once

namespace menagerie {

/// Implemented by the upgrade menu: at start each of its upgrade slots, in list order, loads
/// its saved level.
class UpgradeLevelLoader {
public:
  virtual void LoadSavedLevels() = 0;

protected:
  ~UpgradeLevelLoader() = default;
};

}  // namespace menagerie
