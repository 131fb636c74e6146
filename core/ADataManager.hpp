#pragma once
#include <string>
#include <string_view>

#include "core/KLBehaviour.hpp"

namespace menagerie {

/// Typed access to the preference store under versioned keys: the stored key is the prefix, the
/// logical key, then the version in decimal. Booleans are ints, true only when exactly 1.
class ADataManager : public KLBehaviour {
public:
  std::string GetKey(std::string_view key) const;

  int GetInt(std::string_view key, int defaultValue) const;
  void SetInt(std::string_view key, int value);
  float GetFloat(std::string_view key, float defaultValue) const;
  void SetFloat(std::string_view key, float value);
  std::string GetString(std::string_view key, std::string_view value) const;
  void SetString(std::string_view key, std::string_view value);
  bool GetBool(std::string_view key, bool defaultValue) const;
  void SetBool(std::string_view key, bool value);

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  /// Erases every key of the store, whatever its prefix, but only when `forceDeletion`.
  void DeleteAll(bool forceDeletion);
  /// Asks the store to reach the disk now (it already writes every change through).
  void ForceSave();

protected:
  ADataManager(std::string p, int v) : _version(v), _prefix(std::move(p)) {}

  int _version = 1;
  std::string _prefix;
};

}  // namespace menagerie
