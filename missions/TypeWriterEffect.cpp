#include "missions/TypeWriterEffect.h"

#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "missions/DialogueHandling.h"

namespace game {

namespace {

/// Bytes of the first `letters` code points of a UTF-8 text (a continuation byte is never a
/// letter of its own, so a reveal step never splits a character).
size_t prefixBytes(const std::string& s, size_t letters) {
    size_t i = 0;
    for (size_t n = 0; i < s.size() && n < letters; ++n) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
            ++i;
    }
    return i;
}

size_t letterCount(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80;
    return n;
}

}  // namespace

void TypeWriterEffect::ShowText(const std::string& text, engine::Text* target) {
    Text = target;
    stopAllRoutines();
    fullText = text;
    currentText.clear();
    typingSound(true);
    startRoutine(ShowTextFunc());
}

engine::Routine TypeWriterEffect::ShowTextFunc() {
    const size_t letters = letterCount(fullText);
    for (size_t i = 0; i <= letters; ++i) {
        currentText = fullText.substr(0, prefixBytes(fullText, i));
        if (Text) Text->text = currentText;
        // A delay that is not a number, or below 0, is no wait.
        co_await engine::WaitSeconds{std::isnan(delay) || delay < 0 ? 0.0f : delay};
    }
    // The line is out: a briefing on this object offers its next control.
    if (auto* briefing = getComponent<DialogueHandling>(); briefing && briefing->NextButtonObj) {
        briefing->NextButtonObj->setActive(true);
        if (auto* clips = briefing->NextButtonObj->getComponent<engine::Animation>())
            clips->play("NextOn");
    }
    typingSound(false);
}

void TypeWriterEffect::typingSound(bool on) {
    if (auto* source = getComponent<engine::AudioSource>()) source->setEnabled(on);
}

}  // namespace game
