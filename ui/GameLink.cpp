#include "ui/GameLink.hpp"

#include "publisher/KLManager.hpp"

namespace menagerie::GameLink {
namespace {

std::function<void(ScreenState)>& stateHandler() {
  static std::function<void(ScreenState)> handler;
  return handler;
}

std::function<int()>& keeperLevelSource() {
  static std::function<int()> source;
  return source;
}

}  // namespace

void RequestState(ScreenState state) {
  if (stateHandler()) stateHandler()(state);
}

void LeaveScreenFor(KLManager* facade, ScreenState state) {
  auto continuation = [state] { RequestState(state); };
  if (facade) {
    facade->adsManager().ShowInterstitial(continuation, -1.0f, false);
  } else {
    continuation();
  }
}

int KeeperLevel() { return keeperLevelSource() ? keeperLevelSource()() : 0; }

void SetStateHandler(std::function<void(ScreenState)> handler) { stateHandler() = std::move(handler); }
void SetKeeperLevelSource(std::function<int()> source) { keeperLevelSource() = std::move(source); }

}  // namespace menagerie::GameLink
