/*
 * Connects the keyboard opener of KLBehaviour to one shared panel. A request goes to the host that
 * serves at that moment, which makes its panel on demand, opens it and wraps the opening number in
 * a handle for the caller. The handles share the panel, so the number decides which of them still
 * speaks for it.
 */
#include "core/TouchKeyboardHost.hpp"

#include "core/FirstLiveInstance.hpp"
#include "core/KLBehaviour.hpp"
#include "core/OnScreenKeyboard.hpp"
#include "engine/core/Debug.hpp"
#include "engine/scene/GameObject.hpp"

namespace menagerie {
namespace {

FirstLiveInstance<TouchKeyboardHost>& hosts() {
  static FirstLiveInstance<TouchKeyboardHost> joined;
  return joined;
}

/// One opening of the panel, as the component that asked for it sees it.
class PanelOpening final : public TouchKeyboard {
public:
  PanelOpening(OnScreenKeyboard& panel, int opening) : panel_(&panel), opening_(opening) {}

  bool active() const override { return current() && panel_->isOpen(); }
  Status status() const override { return current() ? panel_->status() : Status::LostFocus; }
  std::string text() const override { return current() ? panel_->text() : std::string(); }

private:
  // If opening 2 replaces opening 1, the first handle turns inactive, with status LostFocus and
  // empty text, as it also does once the panel is destroyed.
  bool current() const { return panel_ && panel_->opening() == opening_; }

  engine::Ref<OnScreenKeyboard> panel_;
  int opening_;
};

}  // namespace

void TouchKeyboardHost::Fields(engine::FieldList& f) {
  engine::Behaviour::Fields(f);
  f("keyboard", &TouchKeyboardHost::keyboard, engine::kRequired);
}

void TouchKeyboardHost::Awake() {
  hosts().Join(*this);
  // The lambda captures no host and looks one up per request, so it stays valid when another host
  // takes over.
  KLBehaviour::SetKeyboardOpener([](const KeyboardRequest& request) -> std::unique_ptr<TouchKeyboard> {
    TouchKeyboardHost* host = hosts().Get();
    OnScreenKeyboard* panel = host ? host->Summon() : nullptr;
    if (!panel) return nullptr;
    const int opening = panel->Open(request);
    return std::make_unique<PanelOpening>(*panel, opening);
  });
}

void TouchKeyboardHost::OnDestroy() {
  // A host that gives way (the publisher root of a scene, beside the one kept across loads)
  // leaves the keyboard to the others.
  hosts().Leave(*this);
  // Leave must come first, or this host could still be found here and the opener would stay set.
  if (!hosts().Get()) KLBehaviour::SetKeyboardOpener({});
}

OnScreenKeyboard* TouchKeyboardHost::Summon() {
  if (panel_ || !keyboard) return panel_.get();
  engine::GameObject& made = engine::Instantiate(*keyboard, &transform());
  made.SetName(keyboard->name());
  panel_ = made.GetComponent<OnScreenKeyboard>();
  if (!panel_) {
    engine::Debug::LogError("TouchKeyboardHost \"{}\": keyboard \"{}\": expected an OnScreenKeyboard on the template's root",
                            gameObject().name(), made.name());
    // panel_ stays null here, so the next request instantiates the template and logs again.
    engine::Destroy(made);
  }
  return panel_.get();
}

}  // namespace menagerie
