/*
 * Hands the publisher root and its UI components to the engine's component registry, one call per
 * type. A new publisher component needs its own call here before scene files can name it.
 */
#include "publisher/PublisherComponents.hpp"

#include "engine/scene/ComponentType.hpp"
#include "engine/scene/GameObject.hpp"
#include "publisher/AdOverlay.hpp"
#include "publisher/KLManager.hpp"
#include "publisher/LoadingRing.hpp"
#include "publisher/NoInternetOverlay.hpp"
#include "publisher/SettingToggle.hpp"
#include "publisher/SettingsPanel.hpp"

namespace menagerie {

void RegisterPublisherComponents() {
  engine::ComponentRegistry::Register<KLManager>();
  engine::ComponentRegistry::Register<AdOverlay>();
  engine::ComponentRegistry::Register<LoadingRing>();
  engine::ComponentRegistry::Register<SettingsPanel>();
  engine::ComponentRegistry::Register<SettingToggle>();
  engine::ComponentRegistry::Register<NoInternetOverlay>();
}

}  // namespace menagerie
