/*
 * Typed reads and writes all funnel through GetKey and then go straight to the current preference
 * store, with no value cached here. Booleans take one step more, passing through the int methods.
 * DeleteAll and ForceSave skip GetKey and act on the whole store.
 */
#include "core/ADataManager.hpp"

#include "engine/prefs/PreferenceStore.hpp"

namespace menagerie {
namespace {

engine::PreferenceStore& Store() { return engine::PreferenceStore::Current(); }

}  // namespace

// With prefix "p_", key "coins" and version 2 this gives "p_coins2". Changing the prefix or
// version leaves values saved earlier under their old keys, where these methods no longer look.
std::string ADataManager::GetKey(std::string_view key) const {
  std::string stored = _prefix;
  stored += key;
  stored += std::to_string(_version);
  return stored;
}

int ADataManager::GetInt(std::string_view key, int defaultValue) const {
  return Store().GetInt(GetKey(key), defaultValue);
}
void ADataManager::SetInt(std::string_view key, int value) { Store().SetInt(GetKey(key), value); }

float ADataManager::GetFloat(std::string_view key, float defaultValue) const {
  return Store().GetFloat(GetKey(key), defaultValue);
}
void ADataManager::SetFloat(std::string_view key, float value) { Store().SetFloat(GetKey(key), value); }

std::string ADataManager::GetString(std::string_view key, std::string_view value) const {
  return Store().GetString(GetKey(key), value);
}
void ADataManager::SetString(std::string_view key, std::string_view value) {
  Store().SetString(GetKey(key), value);
}

// The default travels as 1 or 0; a stored 2 reads as false even when the default is true.
bool ADataManager::GetBool(std::string_view key, bool defaultValue) const {
  return GetInt(key, defaultValue ? 1 : 0) == 1;
}
void ADataManager::SetBool(std::string_view key, bool value) { SetInt(key, value ? 1 : 0); }

bool ADataManager::HasKey(std::string_view key) const { return Store().HasKey(GetKey(key)); }
void ADataManager::DeleteKey(std::string_view key) { Store().DeleteKey(GetKey(key)); }

void ADataManager::DeleteAll(bool forceDeletion) {
  if (forceDeletion) Store().DeleteAll();
}

void ADataManager::ForceSave() { Store().Save(); }

}  // namespace menagerie
