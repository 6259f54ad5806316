// The letter-by-letter reveal of a line of text into a text component, one code point a step
// every `delay` seconds; a new line restarts it from empty. Once a line is out, a briefing on
// the same object offers its next control.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"

namespace game {

class TypeWriterEffect : public engine::Behaviour<TypeWriterEffect> {
public:
    float delay = 0.1f;  ///< s each reveal step stays on screen
    std::string fullText;
    std::string currentText;
    engine::Ref<engine::Text> Text;

    /// Reveals `text` into `target`, stopping any reveal in progress; an empty text shows
    /// nothing. The typing sound (an audio source on this object) plays while it reveals.
    void ShowText(const std::string& text, engine::Text* target);
    /// The reveal: the first 0, 1, ... n letters of `fullText` in turn.
    engine::Routine ShowTextFunc();

private:
    void typingSound(bool on);
};

}  // namespace game
