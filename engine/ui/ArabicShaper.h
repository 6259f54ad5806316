// Prepares Arabic text for a renderer that draws code points left to right one glyph each:
// letters become their joined presentation forms (lam-alef as one ligature) and every line is
// put in display order by the Unicode bidirectional algorithm (FriBidi).
#pragma once

#include <string>

namespace engine {

class ArabicShaper {
public:
    /// Shapes UTF-8 text line by line ('\n' separates lines; "\r\n" counts as one break).
    /// The paragraph direction of a line follows its first strong letter (left to right when
    /// it has none). `keepDiacritics` false drops the harakat (U+064B..U+065F, U+0670);
    /// `easternDigits` writes 0-9 as Arabic-Indic digits (U+0660..U+0669). Malformed UTF-8
    /// comes out as U+FFFD; text without right-to-left letters comes out unchanged.
    static std::string fix(std::string utf8, bool keepDiacritics = false,
                           bool easternDigits = false);

    /// Whether the code point is an Arabic harakah that `fix` drops without keepDiacritics.
    static bool isDiacritic(char32_t c);
};

}  // namespace engine
