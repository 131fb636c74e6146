/*
 * Runs a text entry panel whose character keys are created from a template. Awake connects the
 * buttons and builds the keys once; Open then resets the text and status for a new entry. Key
 * clicks go through Type and Backspace, which edit the text while an entry is open, and Done or
 * Cancel ends it through Close. Refresh derives what is on screen from the status and text, so
 * state changes are followed by a call to it.
 */
#include "core/OnScreenKeyboard.hpp"

#include <cctype>

#include "engine/core/Debug.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace menagerie {

void OnScreenKeyboard::Fields(engine::FieldList& f) {
  engine::Behaviour::Fields(f);
  f("gPanel", &OnScreenKeyboard::gPanel)("tText", &OnScreenKeyboard::tText)(
      "keys", &OnScreenKeyboard::keys, engine::kRequired)(
      "keyTemplate", &OnScreenKeyboard::keyTemplate, engine::kRequired)("bBackspace", &OnScreenKeyboard::bBackspace)(
      "bSpace", &OnScreenKeyboard::bSpace)("bDone", &OnScreenKeyboard::bDone)("bCancel", &OnScreenKeyboard::bCancel)(
      "rows", &OnScreenKeyboard::rows)("keySize", &OnScreenKeyboard::keySize)("keyGap", &OnScreenKeyboard::keyGap)(
      "textColor", &OnScreenKeyboard::textColor)("placeholderColor", &OnScreenKeyboard::placeholderColor)(
      "secureMask", &OnScreenKeyboard::secureMask);
}

void OnScreenKeyboard::Awake() {
  if (bBackspace) bBackspace->onClick.runtime.AddListener(this, &OnScreenKeyboard::Backspace);
  if (bDone) bDone->onClick.runtime.AddListener(this, &OnScreenKeyboard::Done);
  if (bCancel) bCancel->onClick.runtime.AddListener(this, &OnScreenKeyboard::Cancel);
  if (bSpace) {
    // The lambda is not tied to this object as the listeners above are, so it holds a Ref and
    // tests it before the call.
    engine::Ref<OnScreenKeyboard> self(this);
    bSpace->onClick.runtime.AddListener([self] {
      if (self) self->Type(' ');
    });
  }
  BuildKeys();
}

void OnScreenKeyboard::BuildKeys() {
  if (!keys || !keyTemplate) return;
  engine::Ref<OnScreenKeyboard> self(this);
  // A run of n keys has n - 1 gaps, hence the one gap taken off. With the default key size 96 and
  // gap 12, four rows take 4 * 108 - 12 = 420.
  const float rowsHeight = static_cast<float>(rows.size()) * (keySize.y + keyGap.y) - keyGap.y;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const std::string& row = rows[r];
    const float width = static_cast<float>(row.size()) * (keySize.x + keyGap.x) - keyGap.x;
    for (std::size_t i = 0; i < row.size(); ++i) {
      const char character = row[i];
      engine::GameObject& key = engine::Instantiate(*keyTemplate, &keys->transform());
      key.SetName(std::string("Key ") + character);
      auto* rect = key.GetComponent<engine::RectTransform>();
      auto* button = key.GetComponent<engine::Button>();
      // The copies share one template, so a bad one shows on the first key. That copy is removed
      // and building stops, leaving the panel without character keys.
      if (!rect || !button) {
        engine::Debug::LogError("OnScreenKeyboard \"{}\": keyTemplate: expected a RectTransform and a Button on its root",
                                gameObject().name());
        engine::DestroyImmediate(key);
        return;
      }
      rect->SetAnchors(glm::vec2(0.5f), glm::vec2(0.5f));
      rect->pivot = glm::vec2(0.5f);
      rect->sizeDelta = keySize;
      // Positions are key centres measured from the middle of the container. Ten default keys are
      // 1068 wide, so x runs from -534 + 48 = -486 to 486 in steps of 108. With four rows, y
      // starts at 210 - 48 = 162 and falls by 108 per row.
      rect->anchoredPosition = {-width * 0.5f + keySize.x * 0.5f + static_cast<float>(i) * (keySize.x + keyGap.x),
                                rowsHeight * 0.5f - keySize.y * 0.5f - static_cast<float>(r) * (keySize.y + keyGap.y)};
      if (auto* label = key.GetComponentInChildren<engine::Text>(true)) label->SetText(std::string(1, character));
      button->onClick.runtime.AddListener([self, character] {
        if (self) self->Type(character);
      });
      // Remembered so that Open can switch keys on or off by their character.
      keys_.push_back({character, button});
    }
  }
}

int OnScreenKeyboard::Open(const KeyboardRequest& request) {
  request_ = request;
  text_ = request.text;
  // A limit of 0 or less means no limit, here and in Type.
  if (request_.characterLimit > 0 && text_.size() > static_cast<std::size_t>(request_.characterLimit))
    text_.resize(static_cast<std::size_t>(request_.characterLimit));
  status_ = TouchKeyboard::Status::Visible;
  // The new number lets a holder of an earlier one notice that its entry has been replaced.
  ++opening_;
  const bool digitsOnly = request_.keyboardType == KeyboardType::NumberPad;
  for (const Key& key : keys_)
    if (key.button) key.button->interactable = !digitsOnly || std::isdigit(static_cast<unsigned char>(key.character));
  if (bSpace) bSpace->interactable = !digitsOnly;
  Refresh();
  return opening_;
}

void OnScreenKeyboard::Type(char character) {
  if (!isOpen()) return;
  if (request_.characterLimit > 0 && text_.size() >= static_cast<std::size_t>(request_.characterLimit)) return;
  text_ += character;
  Refresh();
}

void OnScreenKeyboard::Backspace() {
  // The empty test also protects the size() - 1 below from wrapping round.
  if (!isOpen() || text_.empty()) return;
  // Back over a whole UTF-8 character of the initial text, not just its last byte.
  std::size_t end = text_.size() - 1;
  while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) --end;
  // For "aé", stored in three bytes, end moves from 2 back to 1, and erasing from there leaves
  // "a".
  text_.erase(end);
  Refresh();
}

void OnScreenKeyboard::Done() { Close(TouchKeyboard::Status::Done); }
void OnScreenKeyboard::Cancel() { Close(TouchKeyboard::Status::Canceled); }

void OnScreenKeyboard::Close(TouchKeyboard::Status status) {
  // The first close wins: a Cancel after Done changes nothing. The text is kept, so it can still
  // be read afterwards.
  if (!isOpen()) return;
  status_ = status;
  Refresh();
}

void OnScreenKeyboard::Refresh() {
  if (gPanel) gPanel->SetActive(isOpen());
  if (!tText) return;
  // The placeholder is shown unmasked even for a secure entry, since nothing has been typed yet.
  if (text_.empty()) {
    tText->SetText(request_.textPlaceholder);
    tText->color = placeholderColor;
    return;
  }
  tText->color = textColor;
  if (!request_.secure) {
    tText->SetText(text_);
    return;
  }
  // Continuation bytes are skipped, so "aé" yields two masks rather than three.
  std::string masked;
  for (unsigned char c : text_)
    if ((c & 0xC0) != 0x80) masked += secureMask;
  tText->SetText(masked);
}

}  // namespace menagerie
