#pragma once

namespace pk::detail {

// Pinyin initials of the characters that code page 936 encodes in two bytes
// outside the pinyin-ordered GB2312 level 1 (generated, see tools/pinyin).
inline constexpr int kPinyinRareRowCount = 23;
inline constexpr char kPinyinRareLetters[] = "ABCDEFGHJKLMNOPQRSTWXYZ";
extern const char16_t *const kPinyinRareRows[kPinyinRareRowCount];

} // namespace pk::detail
