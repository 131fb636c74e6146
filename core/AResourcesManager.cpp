/*
 * An unload request lasts until the next Update, which just clears it.
 */
#include "core/AResourcesManager.hpp"

namespace menagerie {

void AResourcesManager::Update() { _needUnload = false; }

}  // namespace menagerie
