#pragma once
#include <functional>
#include <memory>
#include <string>

namespace menagerie {

enum class KeyboardType { Default, NumberPad, EmailAddress, Url };

/// What a component asks the on-screen keyboard to open with.
struct KeyboardRequest {
  std::string text;
  KeyboardType keyboardType = KeyboardType::Default;
  bool autocorrection = true;
  bool multiline = false;
  bool secure = false;
  bool alert = false;
  std::string textPlaceholder;
  int characterLimit = 0;  ///< 0: no limit
};

/// One opening of the on-screen keyboard, supplied by the UI layer and owned by the component
/// that asked for it.
class TouchKeyboard {
public:
  enum class Status { Visible, Done, Canceled, LostFocus };
  virtual ~TouchKeyboard() = default;
  /// True while the keyboard is on screen.
  virtual bool active() const = 0;
  virtual Status status() const = 0;
  virtual std::string text() const = 0;
};

/// Opens a keyboard for a request; null when no keyboard can be shown.
using KeyboardOpener = std::function<std::unique_ptr<TouchKeyboard>(const KeyboardRequest&)>;

}  // namespace menagerie
