/*
 * Turns UTF-8 bytes into code points in one forward pass, resuming right after a malformed run.
 */
#include "ui/Utf8.hpp"

namespace engine {

std::u32string DecodeUtf8(std::string_view utf8) {
  std::u32string out;
  // Each byte yields at most one code point, so the byte count is an upper bound.
  out.reserve(utf8.size());
  const std::size_t n = utf8.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned char lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    }
    std::size_t length = 0;
    char32_t code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      code = lead & 0x07;
    } else {
      out.push_back(kReplacementCharacter);
      ++i;
      continue;
    }
    std::size_t taken = 1;
    for (; taken < length && i + taken < n; ++taken) {
      const unsigned char next = static_cast<unsigned char>(utf8[i + taken]);
      // The second byte's range is what rules out overlong forms, surrogates and code points
      // past U+10FFFF.
      unsigned char low = 0x80, high = 0xBF;
      if (taken == 1) {
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
      }
      if (next < low || next > high) break;
      // Each continuation byte appends six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
      code = (code << 6) | (next & 0x3F);
    }
    out.push_back(taken == length ? code : kReplacementCharacter);
    // The byte that broke a sequence is not counted in taken, so it is read again as a lead: E2 82
    // 41 gives U+FFFD and then 'A'.
    i += taken;
  }
  return out;
}

}  // namespace engine
