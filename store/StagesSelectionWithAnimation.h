// The stage-selection cards: one stage on show at a time (picture, chapter number, heading,
// typed objective, lock), browsed with Previous and Next by filling the hidden card and
// swapping the two.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"
#include "engine/ui/Sprite.h"
#include "store/StoreNames.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class Localize;
class TypeWriterEffect;

class StagesSelectionWithAnimation : public engine::Behaviour<StagesSelectionWithAnimation> {
public:
    static constexpr const char* kNumberOfChaperName = "NumberOfChaper";
    static constexpr float kChapterDelay = 0.4f;  ///< s after a fill before the number shows
    static constexpr int kChapterKeys = 32;       ///< stage indexes with an objective key
    static constexpr int kCompletionKeys = 32;    ///< "Level1Completed" .. "Level32Completed"

    engine::Ref<engine::GameObject> FirstButton;   ///< the first stage card
    engine::Ref<engine::GameObject> SecondButton;  ///< the second stage card
    /// One picture per stage; their number is the number of stages offered.
    std::vector<engine::Sprite> StagesTextures;
    std::vector<std::string> StagesHeadingText;  ///< one heading per stage, shown as written
    engine::Ref<engine::GameObject> PreviousButton;
    engine::Ref<engine::GameObject> NextButton;
    /// 0-based index of the stage on the shown card; the launch reads it.
    static engine::ClassWide<int> Counter;
    bool Formation = true;
    bool FirstButtonAtCenter = true;  ///< the first card is the one on show
    engine::Ref<TypeWriterEffect> typeWriterEffect;
    engine::Ref<engine::GameObject> SelectButton;
    engine::Ref<engine::GameObject> LevelCounter;  ///< shows "LevelCounter"

    static void reflect(engine::Reflector<StagesSelectionWithAnimation>& r) {
        r.method(method::kPreviousButtonFunc, &StagesSelectionWithAnimation::PreviousButtonFunc)
            .method(method::kNextButtonFunc, &StagesSelectionWithAnimation::NextButtonFunc)
            .method(kNumberOfChaperName, &StagesSelectionWithAnimation::NumberOfChaper)
            .method("StartFocusOnLevelNewlyActivated",
                    &StagesSelectionWithAnimation::StartFocusOnLevelNewlyActivated)
            .method("LevelButtonHandling", &StagesSelectionWithAnimation::LevelButtonHandling)
            .method("LockUnlockHandling", &StagesSelectionWithAnimation::LockUnlockHandling)
            .method("ActiveButton", &StagesSelectionWithAnimation::ActiveButton)
            .method("DeactiveButton", &StagesSelectionWithAnimation::DeactiveButton);
    }

    void start() override;

    /// Opens on the stage after the highest completed mission (the last card at most).
    void StartFocusOnLevelNewlyActivated();
    void PreviousButtonFunc();
    void NextButtonFunc();
    /// Fills the hidden card with stage index `i`.
    void LevelButtonHandling(int i);
    /// Shows the hidden card locked or unlocked, and Select with it.
    void LockUnlockHandling(int i);
    /// Heading `Counter` on that card; the objective of `Counter` in the current language,
    /// none outside the stages that have one.
    std::optional<std::string> FirstButtonLocalize();
    std::optional<std::string> SecondButtonLocalize();
    /// The chapter number of `Counter` on both cards, as the language writes it.
    void NumberOfChaper();
    void ActiveButton() {}
    void DeactiveButton() {}

    /// The card's parts, by their place under the card; null where the card lacks one.
    struct Card {
        engine::Image* picture = nullptr;
        engine::Text* chapter = nullptr;
        engine::Text* objective = nullptr;
        engine::Text* heading = nullptr;
        Localize* lockLabel = nullptr;
        engine::GameObject* lockOverlay = nullptr;
    };
    static Card cardOf(engine::GameObject* card);

private:
    void browse(int step);
    void swapCards();
    engine::GameObject* shownCard() const {
        return FirstButtonAtCenter ? FirstButton.get() : SecondButton.get();
    }
    engine::GameObject* hiddenCard() const {
        return FirstButtonAtCenter ? SecondButton.get() : FirstButton.get();
    }
    std::optional<std::string> localizeOn(engine::GameObject* card);
    void setPicture(engine::GameObject* card, int i);
    void setHeading(engine::GameObject* card, int i);
    void type(const std::optional<std::string>& text, engine::Text* target);
    int lastIndex() const;
    void warnOnce(const std::string& what);

    std::vector<std::string> warned_;  ///< bad content already logged
};

}  // namespace game
