/*
 * Draws the no-connection screen from the publisher root's last network check and lets the retry
 * button repeat it.
 */
#include "publisher/NoInternetOverlay.hpp"

#include "engine/scene/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "publisher/KLManager.hpp"

namespace menagerie {

void NoInternetOverlay::Fields(engine::FieldList& f) {
  engine::Behaviour::Fields(f);
  f("gScreen", &NoInternetOverlay::gScreen)("bRetry", &NoInternetOverlay::bRetry, engine::kRequired);
}

void NoInternetOverlay::OnButton() {
  // Bypasses Poll, so a tap is not held back by its one-second spacing.
  if (KLManager* root = KLManager::Instance()) root->noInternetManager().CheckInternet();
}

void NoInternetOverlay::Refresh() {
  KLManager* root = KLManager::Instance();
  if (gScreen) gScreen->SetActive(root && root->noInternetManager().isOverlayShown());
}

}  // namespace menagerie
