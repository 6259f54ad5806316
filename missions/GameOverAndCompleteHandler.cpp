/*
 * Ends a level once, as won or lost, and brings up the matching result panel. Both ends share the
 * ended_ latch, so whichever comes first shuts out the other. A win has two stages:
 * GameCompleteFunc hides the play interface at once, then CompletePanel follows after a delay,
 * stores the progress and starts the score display. A loss does its work in a single call. Delays
 * and count-ups are routines on real time or frames, and the body-part count-ups form a chain in
 * which each link starts the next.
 */
#include "missions/GameOverAndCompleteHandler.h"

#include <algorithm>
#include <string>

#include "enemies/EnemiesManager.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "missions/FadeGameCompleteAndOVer.h"
#include "missions/MissionNames.h"
#include "missions/ScorePoints.h"
#include "missions/TempGameManager.h"
#include "shell/ButtonScript.h"
#include "shell/PrefKeys.h"
#include "shell/ShellNames.h"
#include "shell/SoundEffectsHelper.h"

namespace game {

engine::ClassWide<engine::Ref<GameOverAndCompleteHandler>> GameOverAndCompleteHandler::Instance;

void GameOverAndCompleteHandler::reflect(engine::Reflector<GameOverAndCompleteHandler>& r) {
    using G = GameOverAndCompleteHandler;
    r.method("GameCompleteFunc", &G::GameCompleteFunc)
        .method("GameOverFunc", &G::GameOverFunc)
        .method("DisableObj", &G::DisableObj)
        .method("EnableObj", &G::EnableObj)
        .method(method::kCompletePanel, &G::CompletePanel)
        .method("ActivateLevel", &G::ActivateLevel)
        .method("OverPanel", &G::OverPanel)
        .method("DeactiveSplash", &G::DeactiveSplash)
        .method("HeadShootFunc", &G::HeadShootFunc)
        .method("HeadShootFuncDelay", &G::HeadShootFuncDelay)
        .method("ScoreHandling", &G::ScoreHandling)
        .field("OnlyOnce3", &G::OnlyOnce3)
        .field("IsGameComplete", &G::IsGameComplete)
        .field("ScorePanelActive", &G::ScorePanelActive)
        .field("VehicleScorePanel", &G::VehicleScorePanel);
}

void GameOverAndCompleteHandler::start() {
    Instance = this;
    // A stored 1 means the rating panel is not offered again.
    if (prefs().getInt(pref::kUserRateIt) == 1 && RateUsPanel) RateUsPanel->setActive(false);
}

// The message text is the key: a repeated one is dropped, while different messages are each logged
// once.
void GameOverAndCompleteHandler::warnOnce(std::string_view what) {
    if (std::find(warned_.begin(), warned_.end(), what) != warned_.end()) return;
    warned_.emplace_back(what);
    log().warning("{0}: {1}", gameObject().name(), what);
}

// Shows or hides the listed objects in one of three ways. The marker canvas is matched by name
// first, so a canvas group on it is not considered. Another object with a group just changes alpha
// and stays active, so its behaviours keep running; the rest are switched on or off whole.
void GameOverAndCompleteHandler::showListed(bool on) {
    for (const auto& entry : ObjectsWhichYouWantTo_Disable) {
        engine::GameObject* obj = entry.get();
        if (!obj) continue;
        if (obj->name() == object::kMarkerCanvas) {
            if (auto* canvas = obj->getComponent<engine::Canvas>()) canvas->setEnabled(on);
            obj->setActive(on);
        } else if (auto* group = obj->getComponent<engine::CanvasGroup>()) {
            group->alpha = on ? 1.f : 0.f;
        } else {
            obj->setActive(on);
        }
    }
}

void GameOverAndCompleteHandler::DisableObj() {
    showListed(false);
}
void GameOverAndCompleteHandler::EnableObj() {
    showListed(true);
}

// Waits in real time, so the step still runs when game time is stopped.
engine::Routine GameOverAndCompleteHandler::afterDelay(float seconds,
                                                       void (GameOverAndCompleteHandler::*step)()) {
    co_await engine::WaitRealSeconds{seconds};
    (this->*step)();
}

void GameOverAndCompleteHandler::GameCompleteFunc() {
    // The first end holds: a lost level is never recorded as won, nor shows both panels.
    if (!OnlyOnce3 || ended_) return;
    // Set before the delayed panel, so a loss reported during the wait is refused.
    ended_ = true;
    if (TouchControlGUI) TouchControlGUI->setActive(false);
    engine().resources().purgeUnused();
    // True from this moment, before the panel is visible or the mission is stored.
    IsGameComplete = true;
    DisableObj();
    startRoutine(afterDelay(kCompletePanelDelay, &GameOverAndCompleteHandler::CompletePanel));
    OnlyOnce3 = false;
}

void GameOverAndCompleteHandler::stopEnemies() {
    if (EnemiesManager* manager = EnemiesManager::instance.get())
        manager->gameObject().setActive(false);
}

void GameOverAndCompleteHandler::muteListener() {
    if (auto* audio = engine().system<engine::AudioSystem>()) audio->setListenerVolume(0);
}

// The parent is switched on as well, because an active child of an inactive parent stays hidden.
void GameOverAndCompleteHandler::showPanel(engine::GameObject* panel, std::string_view which) {
    if (!panel) {
        warnOnce("no " + std::string(which) + " panel to show");
        return;
    }
    if (engine::GameObject* parent = panel->parent()) parent->setActive(true);
    panel->setActive(true);
}

// Takes the panel, not its parent, and tolerates null at each step; a missing group is logged
// once.
void GameOverAndCompleteHandler::setParentAlpha(engine::GameObject* panel, float alpha) {
    engine::GameObject* parent = panel ? panel->parent() : nullptr;
    auto* group = parent ? parent->getComponent<engine::CanvasGroup>() : nullptr;
    if (!group) {
        warnOnce("no canvas group on the parent of the complete panel");
        return;
    }
    group->alpha = alpha;
}

// The fader sits on the panel's parent and is enabled here, ahead of showPanel switching that
// parent on.
void GameOverAndCompleteHandler::startFader(engine::GameObject* panel) {
    engine::GameObject* parent = panel ? panel->parent() : nullptr;
    auto* fader = parent ? parent->getComponent<FadeGameCompleteAndOVer>() : nullptr;
    if (!fader) {
        warnOnce("no fader on the parent of the " + std::string(panel ? panel->name() : "unset") +
                 " panel");
        return;
    }
    fader->setEnabled(true);
}

// Null is a valid answer: the count-up routines accept it and write nothing.
engine::Text* GameOverAndCompleteHandler::readOut(engine::GameObject* obj, std::string_view field) {
    engine::Text* text = obj ? obj->getComponent<engine::Text>() : nullptr;
    if (!text) warnOnce("no text for " + std::string(field) + "; its count-up is skipped");
    return text;
}

// Second stage of a win. The score display is started first, then sounds and enemies are stopped
// and progress is stored, and the panel comes last.
void GameOverAndCompleteHandler::CompletePanel() {
    ScorePoints* score = ScorePoints::Instance.get();
    if (score && score->GameCompletePointText && score->PointsText)
        score->GameCompletePointText->text = score->PointsText->text;
    if (ScorePanel) {
        // The two displays exclude each other, and the body-part chain wins if both flags are set.
        // The flag that was used is cleared, so a second run would not start the same display
        // again.
        if (ScorePanelActive) {
            HeadShootFunc();
            ScorePanelActive = false;
        } else if (VehicleScorePanel) {
            // A total of 0 starts no count-up and leaves the text as it is.
            if (score && score->LevelTotalScore > 0)
                if (engine::Text* text = readOut(TotalScore.get(), "TotalScore"))
                    startRoutine(LevelTotalScoreIncrement(text, score->LevelTotalScore));
            VehicleScorePanel = false;
        }
    }
    if (GameCompleteSplash) {
        GameCompleteSplash->setActive(true);
        // The splash object itself stays active; the delayed step stops its animation.
        startRoutine(afterDelay(kSplashTime, &GameOverAndCompleteHandler::DeactiveSplash));
    }
    if (auto* ui = engine().system<engine::UiSystem>())
        if (engine::Canvas* markers = ui->findCanvas(object::kMarkerCanvas))
            markers->setEnabled(false);
    if (SoundEffectsHelper* fx = SoundEffectsHelper::Instance.get()) fx->setEnabled(false);
    // The fade adds to the current alpha, so it has to begin at 0.
    setParentAlpha(GameComplete.get(), 0);
    startFader(GameComplete.get());
    if (ButtonScript* buttons = ButtonScript::Instance.get()) buttons->MusicOffFunc();
    stopEnemies();
    muteListener();
    const int mission = prefs().getInt(pref::kLevelSelected);
    // Goes through the whole table, so one mission may unlock several dogs; a mission with no
    // entry unlocks none.
    for (const DogUnlock& unlock : kDogUnlocks)
        if (unlock.mission == mission) prefs().setInt(pref::dogKey(unlock.dog), 1);
    ActivateLevel();
    // Repeated after the first stage, so a listed object shown during the delay is hidden again.
    DisableObj();
    showPanel(GameComplete.get(), "complete");
}

void GameOverAndCompleteHandler::ActivateLevel() {
    const int mission = prefs().getInt(pref::kLevelSelected);
    // A mission number outside 1 to kMissions, such as 0 when none is chosen, writes no key.
    if (mission >= 1 && mission <= TempGameManager::kMissions)
        prefs().setInt(pref::completedKey(mission), 1);
}

void GameOverAndCompleteHandler::GameOverFunc() {
    // Once per scene: the enemies'-point timer calls it every frame while it stays at 0, and
    // the asset purge and the panel need to run only once.
    if (ended_) return;
    // Shared with GameCompleteFunc: from here on a win is refused. IsGameComplete stays false.
    ended_ = true;
    if (TouchControlGUI) TouchControlGUI->setActive(false);
    engine().resources().purgeUnused();
    muteListener();
    setParentAlpha(GameComplete.get(), 0);
    if (SoundEffectsHelper* fx = SoundEffectsHelper::Instance.get()) fx->setEnabled(false);
    startFader(GameOver.get());
    if (ButtonScript* buttons = ButtonScript::Instance.get()) buttons->MusicOffFunc();
    // The points are copied as text, so the panel shows exactly what the play read-out showed
    // last.
    ScorePoints* score = ScorePoints::Instance.get();
    if (score && score->GameOverPointText && score->PointsText)
        score->GameOverPointText->text = score->PointsText->text;
    stopEnemies();
    DisableObj();
    showPanel(GameOver.get(), "over");
}

void GameOverAndCompleteHandler::OverPanel() {
    engine::GameObject* panel = GameOver.get();
    if (!panel) return;
    // Removes just the image component; the panel object and its children remain.
    if (auto* image = panel->getComponent<engine::Image>()) engine().destroy(*image);
    if (panel->childCount() > size_t(kOverPanelChild))
        panel->child(size_t(kOverPanelChild))->setActive(true);
    else
        warnOnce("the over panel has no second child to show");
}

void GameOverAndCompleteHandler::DeactiveSplash() {
    engine::GameObject* splash = GameCompleteSplash.get();
    // A splash with too few children is passed over silently, as the index must be below the child
    // count.
    if (!splash || splash->childCount() <= size_t(kSplashAnimatedChild)) return;
    if (auto* animator =
            splash->child(size_t(kSplashAnimatedChild))->getComponent<engine::Animator>())
        animator->setEnabled(false);
}

// Entry to the body-part chain; it returns at once and the counting begins after the delay.
void GameOverAndCompleteHandler::HeadShootFunc() {
    startRoutine(afterDelay(kHeadShootDelay, &GameOverAndCompleteHandler::HeadShootFuncDelay));
}

// The counter is read after the delay, so hits scored until then are included. Without a
// ScorePoints the chain still runs, with totals of 0.
void GameOverAndCompleteHandler::HeadShootFuncDelay() {
    const ScorePoints* score = ScorePoints::Instance.get();
    engine::Text* text = readOut(HeadShootObj.get(), "HeadShootObj");
    startRoutine(HeadShootIncrement(text, score ? score->HeadShootCounter : 0, kCountStep));
}

// One link's counting, shared by the four body parts. The text is red while the number rises and
// white once it is final.
engine::Routine GameOverAndCompleteHandler::countBodyPart(engine::Ref<engine::Text> text, int total,
                                                          float step) {
    DisableObj();
    if (text) text->color = engine::Color::red();
    // Both ends are included: a total of 3 writes 0, 1, 2, 3 and waits four steps. A negative
    // total counts as 0 and writes a single 0.
    for (int i = 0; i <= std::max(total, 0); ++i) {
        // Tested on each pass, since the routine is suspended between them; without a text the
        // waits still run and keep the chain going.
        if (text) text->text = std::to_string(i);
        co_await engine::WaitRealSeconds{step};
    }
    if (text) text->color = engine::Color::white();
}

// Each count-up starts the next on its own read-out: head, chest, leg, arm, then the total.
engine::Routine GameOverAndCompleteHandler::HeadShootIncrement(engine::Ref<engine::Text> text,
                                                               int total, float step) {
    // Waits for the count to finish, so the chest read-out does not start while the head one is
    // still rising.
    co_await startRoutine(countBodyPart(text, total, step));
    const ScorePoints* score = ScorePoints::Instance.get();
    startRoutine(ChestShootIncrement(readOut(ChestShootObj.get(), "ChestShootObj"),
                                     score ? score->ChestShootCounter : 0, kCountStep));
}

engine::Routine GameOverAndCompleteHandler::ChestShootIncrement(engine::Ref<engine::Text> text,
                                                                int total, float step) {
    co_await startRoutine(countBodyPart(text, total, step));
    // Fetched anew after the wait instead of being carried through the chain.
    const ScorePoints* score = ScorePoints::Instance.get();
    startRoutine(LegShootIncrement(readOut(LegShootObj.get(), "LegShootObj"),
                                   score ? score->LegShootCounter : 0, kCountStep));
}

engine::Routine GameOverAndCompleteHandler::LegShootIncrement(engine::Ref<engine::Text> text,
                                                              int total, float step) {
    co_await startRoutine(countBodyPart(text, total, step));
    const ScorePoints* score = ScorePoints::Instance.get();
    startRoutine(ArmShootIncrement(readOut(ArmShootObj.get(), "ArmShootObj"),
                                   score ? score->ArmShootCounter : 0, kCountStep));
}

// Last body part; the chain ends here unless there is a total above 0 to show.
engine::Routine GameOverAndCompleteHandler::ArmShootIncrement(engine::Ref<engine::Text> text,
                                                              int total, float step) {
    co_await startRoutine(countBodyPart(text, total, step));
    const ScorePoints* score = ScorePoints::Instance.get();
    if (score && score->LevelTotalScore > 0)
        startRoutine(LevelTotalScoreIncrement(readOut(TotalScore.get(), "TotalScore"),
                                              score->LevelTotalScore));
}

// Counts by frames and not by timed steps, so that a large total does not take one wait per point.
engine::Routine GameOverAndCompleteHandler::LevelTotalScoreIncrement(engine::Ref<engine::Text> text,
                                                                     int total) {
    DisableObj();
    if (text) text->color = engine::Color::red();
    // Starts at 1, so a total of 0 or less leaves the text's number unchanged.
    for (int i = 1; i <= total; ++i) {
        if (text) text->text = std::to_string(i);
        // Pauses after each full batch except at the end. With a batch of 10, a total of 25 would
        // pause at 10 and 20, and a total of 20 just at 10. A total within one batch finishes in a
        // single frame, so its red is not seen.
        if (i % kTotalPerFrame == 0 && i < total) co_await engine::NextFrame{};
    }
    if (text) text->color = engine::Color::white();
}

}  // namespace game
