/*
 * Shows the stages on two cards that take turns. browse() moves the shared Counter,
 * LevelButtonHandling() fills the hidden card for it, and swapCards() then brings that card
 * forward; the fill has to come first, since the swap changes which card counts as hidden. The
 * chapter number follows later through a delayed call that reads Counter when it runs. Absent
 * objects and card parts are skipped, and a stage index without a picture or heading is logged
 * once.
 */
#include "store/StagesSelectionWithAnimation.h"

#include <algorithm>
#include <array>

#include "engine/core/Engine.h"
#include "engine/ui/ArabicShaper.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "missions/TypeWriterEffect.h"
#include "shell/Localize.h"
#include "shell/PrefKeys.h"
#include "shell/SoundEffectsHelper.h"

namespace game {

// Shared by the whole class, so LevelButtonHandler reads it without a reference to this component.
// StartFocusOnLevelNewlyActivated() sets it anew.
engine::ClassWide<int> StagesSelectionWithAnimation::Counter{0};

namespace {

// Indexed by Counter, so index 4 is "chapterfive". The order is the stage order.
constexpr std::array<const char*, StagesSelectionWithAnimation::kChapterKeys> kChapters = {
    "chapterone",        "chaptertwo",       "chapterthree",       "chapterfour",
    "chapterfive",       "chaptersix",       "chapterseven",       "chaptereight",
    "chapternine",       "chapterten",       "chaptereleven",      "chaptertwelve",
    "chapterthirteen",   "chapterfourteen",  "chapterfifteen",     "chaptersixteen",
    "chapterseventeen",  "chaptereighteen",  "chapternineteen",    "chaptertwenty",
    "chaptertwentyone",  "chaptertwentytwo", "chaptertwentythree", "chaptertwentyfour",
    "chaptertwentyfive", "chaptertwentysix", "chaptertwentyseven", "chaptertwentyeight",
    "chaptertwentynine", "chapterthirty",    "chapterthirtyone",   "chapterthirtytwo"};
constexpr int kArabicLoggedStages = 10;  ///< stages 1 to 10 log their shaping

// Follows child indexes down from `g`: {0, 1, 0} is the first child of the second child of the
// first child. Once a step gives null the rest of the walk stays null.
engine::GameObject* at(engine::GameObject* g, std::initializer_list<size_t> path) {
    for (size_t i : path)
        g = g ? g->child(i) : nullptr;
    return g;
}

// Passes null through, so it can wrap at() without a check between.
template <class T>
T* on(engine::GameObject* g) {
    return g ? g->getComponent<T>() : nullptr;
}

void show(const engine::Ref<engine::GameObject>& g, bool on) {
    if (g) g->setActive(on);
}

}  // namespace

// The child positions are a contract with the scene: reordering a card's children makes these
// lookups miss or find the wrong part. A null card gives a Card with every part null.
StagesSelectionWithAnimation::Card StagesSelectionWithAnimation::cardOf(engine::GameObject* card) {
    Card c;
    c.picture = on<engine::Image>(at(card, {0, 0}));
    c.chapter = on<engine::Text>(at(card, {0, 1, 0}));
    c.objective = on<engine::Text>(at(card, {1, 0}));
    c.heading = on<engine::Text>(at(card, {1, 1, 0}));
    c.lockLabel = on<Localize>(at(card, {2, 0}));
    c.lockOverlay = at(card, {3});
    return c;
}

// The typewriter must be fetched before the focus call, or type() would write the first objective
// at once instead of typing it. The buttons come after, because that call decides Counter. For
// other values of Counter they stay as the scene has them.
void StagesSelectionWithAnimation::start() {
    typeWriterEffect = getComponent<TypeWriterEffect>();
    StartFocusOnLevelNewlyActivated();
    if (Counter == 0) {
        show(PreviousButton, false);
        show(NextButton, true);
    } else if (Counter == 6 || Counter == lastIndex()) {
        // The stage after 6 is locked whenever 6 is the highest reached; the last card has
        // nothing after it.
        show(NextButton, false);
        show(PreviousButton, true);
    }
}

void StagesSelectionWithAnimation::StartFocusOnLevelNewlyActivated() {
    invoke(kNumberOfChaperName, kChapterDelay);
    Card first = cardOf(FirstButton.get());
    setPicture(FirstButton.get(), 0);
    if (first.lockOverlay) first.lockOverlay->setActive(false);
    Counter = 0;
    // Counting down makes the first hit the highest completed mission, and gaps below it do not
    // matter: with just mission 6 done, Counter becomes 6, the seventh stage.
    for (int k = kCompletionKeys - 1; k >= 1; --k) {
        if (prefs().getInt(pref::completedKey(k)) != 1) continue;
        // A completed mission beyond the offered stages opens on the last card.
        const int shown = std::min(k, lastIndex());
        setPicture(FirstButton.get(), shown);
        setPicture(SecondButton.get(), shown);
        // Above 21 the stored value is left as it was, so the label below can show a lower number
        // than the stage reached.
        if (k <= 21) prefs().setInt(pref::kLevelCounter, k);
        Counter = shown;
        break;
    }
    // Needs Counter settled, since the lookup reads it; it also writes the first card's heading.
    type(FirstButtonLocalize(), first.objective);
    if (engine::Text* label = on<engine::Text>(LevelCounter.get()))
        label->text = std::to_string(prefs().getInt(pref::kLevelCounter));
}

void StagesSelectionWithAnimation::PreviousButtonFunc() {
    browse(-1);
}
void StagesSelectionWithAnimation::NextButtonFunc() {
    browse(+1);
}

// Only the sign of `step` counts. At either end Counter is clamped, but the card is still refilled
// and swapped: Previous at 0 goes to -1, back to 0, and shows stage 1 again on the other card.
void StagesSelectionWithAnimation::browse(int step) {
    if (SoundEffectsHelper* fx = SoundEffectsHelper::Instance.get())
        if (fx->ButtonClick) fx->MakeSound(fx->ButtonClick);
    if (prefs().getInt(pref::kSkipTutorial) != 1) prefs().setInt(pref::kSkipTutorial, 1);
    if (step < 0) {
        Counter = Counter - 1;
        if (Counter <= 0) Counter = 0;
        show(PreviousButton, Counter > 0);
        show(NextButton, true);
    } else {
        Counter = Counter + 1;
        if (Counter >= lastIndex()) Counter = lastIndex();
        show(NextButton, Counter < lastIndex());
        show(PreviousButton, true);
    }
    LevelButtonHandling(Counter);
    swapCards();
}

// Formation and FirstButtonAtCenter both start true and must stay equal: this swap goes by the
// first, while hiddenCard() and shownCard() go by the second.
void StagesSelectionWithAnimation::swapCards() {
    show(FirstButton, !Formation);
    show(SecondButton, Formation);
    Formation = !Formation;
    FirstButtonAtCenter = Formation;
}

// Lock, picture and final heading follow `i`, but the objective and the chapter number follow
// Counter. Callers should therefore set Counter to `i` first, as browse() does; with i = 5 and
// Counter = 2 the card would pair picture 5 with "chapterthree".
void StagesSelectionWithAnimation::LevelButtonHandling(int i) {
    LockUnlockHandling(i);
    invoke(kNumberOfChaperName, kChapterDelay);
    engine::GameObject* hidden = hiddenCard();
    Card h = cardOf(hidden), s = cardOf(shownCard());
    setPicture(hidden, i);
    // The card about to leave has its objective text switched off, so the incoming one, switched
    // off when it last left, must be switched on again.
    if (h.objective) h.objective->setEnabled(true);
    if (s.objective) s.objective->setEnabled(false);
    type(FirstButtonAtCenter ? SecondButtonLocalize() : FirstButtonLocalize(), h.objective);
    setHeading(hidden, i);
}

// Index i opens with completion key i, so the upper bound is inclusive: index 32 needs key 32.
// Outside the range the overlay, label and Select button keep their state.
void StagesSelectionWithAnimation::LockUnlockHandling(int i) {
    if (i < 0 || i > kCompletionKeys) return;
    const bool unlocked = i == 0 || prefs().getInt(pref::completedKey(i)) == 1;
    Card h = cardOf(hiddenCard());
    if (h.lockOverlay) h.lockOverlay->setActive(!unlocked);
    if (h.lockLabel) h.lockLabel->LocalizeText(unlocked ? "unlocked" : "locked");
    show(SelectButton, unlocked);
}

std::optional<std::string> StagesSelectionWithAnimation::FirstButtonLocalize() {
    return localizeOn(FirstButton.get());
}

std::optional<std::string> StagesSelectionWithAnimation::SecondButtonLocalize() {
    return localizeOn(SecondButton.get());
}

// The heading is written before the range check, so a stage without an objective key still gets
// its heading.
std::optional<std::string> StagesSelectionWithAnimation::localizeOn(engine::GameObject* card) {
    setHeading(card, Counter);
    if (Counter < 0 || Counter >= kChapterKeys) return std::nullopt;
    // Both cards look their objective up through the second card's objective text.
    Localize* lookup = on<Localize>(at(SecondButton.get(), {1, 0}));
    if (!lookup) {
        warnOnce("the second card's objective has no Localize");
        return std::nullopt;
    }
    return lookup->LocalizeText(kChapters[size_t(Counter.get())]);
}

// Runs kChapterDelay after a fill. Several quick presses leave several calls pending, and each
// writes the number of the stage current by then. Languages other than English and Arabic get a
// single space, which clears the old number.
void StagesSelectionWithAnimation::NumberOfChaper() {
    Card first = cardOf(FirstButton.get()), second = cardOf(SecondButton.get());
    auto write = [&](const std::string& text) {
        for (engine::Text* t : {first.chapter, second.chapter})
            if (t) t->text = text;
    };
    const std::string& language = Localize::curLanguage;
    const bool arabic = language == "Arabic";
    if (!arabic && language != "English") {
        write(" ");
        return;
    }
    if (Counter < 0 || Counter >= kChapterKeys) return;
    write(std::to_string(Counter + 1));
    if (!arabic) return;
    if (Counter < kArabicLoggedStages) log().info("ARABIC");
    // Shapes in place the digits just written, so it depends on write() having replaced any text
    // shaped earlier.
    for (engine::Text* t : {second.chapter, first.chapter})
        if (t) t->text = engine::ArabicShaper::fix(t->text, true, true);
}

// A card without an image returns before the index check, so it logs nothing.
void StagesSelectionWithAnimation::setPicture(engine::GameObject* card, int i) {
    engine::Image* picture = cardOf(card).picture;
    if (!picture) return;
    if (i < 0 || size_t(i) >= StagesTextures.size()) {
        warnOnce("no picture for stage index " + std::to_string(i));
        return;
    }
    picture->sprite = StagesTextures[size_t(i)];
}

void StagesSelectionWithAnimation::setHeading(engine::GameObject* card, int i) {
    engine::Text* heading = cardOf(card).heading;
    if (!heading) return;
    if (i < 0 || size_t(i) >= StagesHeadingText.size()) {
        warnOnce("no heading for stage index " + std::to_string(i));
        return;
    }
    heading->text = StagesHeadingText[size_t(i)];
}

// With a typewriter the target is handed over for typing; without one it gets the whole text at
// once.
void StagesSelectionWithAnimation::type(const std::optional<std::string>& text,
                                        engine::Text* target) {
    if (!text || !target) return;  // no objective: the card keeps what it shows
    if (typeWriterEffect) {
        typeWriterEffect->ShowText(*text, target);
    } else {
        target->text = *text;
    }
}

// The cast to int comes before the subtraction, so an empty list gives -1, raised to 0, instead of
// wrapping round. Twenty pictures give 19.
int StagesSelectionWithAnimation::lastIndex() const {
    return std::max(0, int(StagesTextures.size()) - 1);
}

// Compares whole messages, and these carry the stage index, so each bad index is logged once by
// each component.
void StagesSelectionWithAnimation::warnOnce(const std::string& what) {
    if (std::find(warned_.begin(), warned_.end(), what) != warned_.end()) return;
    warned_.push_back(what);
    log().warning("StagesSelectionWithAnimation on " + gameObject().name() + ": " + what);
}

}  // namespace game
