#pragma once
#include <string>
#include <string_view>

namespace engine {

/// Decodes UTF-8. Each maximal run of bytes that cannot start or finish a valid sequence
/// (stray continuation bytes, truncated sequences, overlong forms, surrogates, values past
/// U+10FFFF) becomes one U+FFFD, so text never fails to decode.
std::u32string DecodeUtf8(std::string_view utf8);

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

}  // namespace engine
