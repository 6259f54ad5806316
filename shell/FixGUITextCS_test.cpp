/*
 * Runs three language-dependent shell components in a real engine. Each case goes through Started,
 * which sets the class-wide language, builds one text object with the component on it and runs a
 * single frame. The tests then read the text or the component that the helper points to.
 */
#include "shell/FixGUITextCS.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/ArabicShaper.h"
#include "engine/ui/Text.h"
#include "shell/EnglishLanguageSelectedOrNot.h"
#include "shell/Localize.h"
#include "shell/RandomTextAtLoading.h"

namespace game {
namespace {

/// A text object with one of the shell's language-aware components, started in a language.
template <class T>
struct Started {
    engine::Engine e;
    engine::Text* text = nullptr;
    T* component = nullptr;
    Started(const char* language, const char* content, const std::function<void(T&)>& set = {}) {
        e.log().setEcho(false);
        // Set before the component exists, so both its awake and its start see this language.
        Localize::currentLanguage = language;
        engine::GameObject& g = e.createObject("Text");
        text = &g.addComponent<engine::Text>();
        text->text = content;
        component = &g.addComponent<T>();
        // Fields are filled in before the first frame, because start reads them during that frame.
        if (set) set(*component);
        e.frame(0.1f);
    }
};

TEST(FixGUITextCSTest, ShapesItsTextOrOnlyArabicContent) {
    const std::string word = "نعم 12";
    {
        // Without ConvertNumber the language is not consulted: the component's own text replaces
        // "x" even in English.
        Started<FixGUITextCS> s("English", "x", [&](FixGUITextCS& f) { f.text = word; });
        EXPECT_EQ(s.text->text, engine::ArabicShaper::fix(word, true, true));
    }
    {
        Started<FixGUITextCS> s("English", word.c_str(),
                                [](FixGUITextCS& f) { f.ConvertNumber = true; });
        EXPECT_EQ(s.text->text, word);  // only in Arabic
    }
    {
        Started<FixGUITextCS> s("Arabic", word.c_str(), [](FixGUITextCS& f) {
            f.ConvertNumber = true;
            f.hinduNumbers = false;
        });
        EXPECT_EQ(s.text->text, engine::ArabicShaper::fix(word, true, false));
    }
}

TEST(EnglishOnlyTextTest, HiddenInEveryOtherLanguage) {
    Started<EnglishLanguageSelectedOrNot> en("English", "Hint");
    EXPECT_TRUE(en.text->enabled());
    Started<EnglishLanguageSelectedOrNot> fr("French", "Hint");
    EXPECT_FALSE(fr.text->enabled());
}

TEST(RandomTextAtLoadingTest, HintsInEnglishABlankOtherwise) {
    Started<RandomTextAtLoading> en("English", "");
    bool known = false;
    // Which hint appears is not fixed, so a match with any entry of kHints passes.
    for (auto hint : RandomTextAtLoading::kHints)
        known |= en.text->text == hint;
    EXPECT_TRUE(known) << en.text->text;
    EXPECT_TRUE(en.component->isInvoking(RandomTextAtLoading::kRandomTextName));
    Started<RandomTextAtLoading> fr("French", "");
    EXPECT_EQ(fr.text->text, " ");
    // Runs about 6 s more, through which the blank must hold.
    for (int i = 0; i < 60; ++i)
        fr.e.frame(0.1f);
    EXPECT_EQ(fr.text->text, " ");
}

}  // namespace
}  // namespace game
