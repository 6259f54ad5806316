// UTF-8 decoding and encoding for text layout and shaping; malformed input never fails, it
// decodes to U+FFFD replacement characters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;
inline constexpr char32_t kMaxCodepoint = 0x10FFFF;

/// Decodes the code point that starts at `pos` and moves `pos` past it. A malformed or
/// truncated sequence, an overlong form or a surrogate gives U+FFFD and consumes one byte,
/// so decoding always makes progress. `pos` must be below `s.size()`.
char32_t next(std::string_view s, size_t& pos);

/// The whole string as code points; `malformed` (when given) tells whether any byte was bad.
std::u32string decode(std::string_view s, bool* malformed = nullptr);

/// Appends one code point; values beyond U+10FFFF and surrogates are written as U+FFFD.
void append(std::string& out, char32_t c);
std::string encode(std::u32string_view s);

}  // namespace engine::utf8
