/*
 * Leads the player through a row of tutorial steps, each with hint objects and a line of text.
 * Flags raised from outside choose the step, and the class-wide OnlyOnce is a gate that lets
 * update show it once instead of in each frame. showStep puts the previous hint back, brings up
 * the new one and types the text. OnlyOnceTrue opens the gate again after a delay, so whoever
 * changes the flags also has to call it. The last step ends by scheduling the completion of the
 * level.
 */
#include "missions/TutorialHandling.h"

#include "combat/FPSPlayer.h"
#include "combat/SmoothMouseLook.h"
#include "enemies/DogScript.h"
#include "engine/anim/Animator.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "missions/GameOverAndCompleteHandler.h"
#include "missions/TypeWriterEffect.h"
#include "shell/Localize.h"

namespace game {

engine::ClassWide<engine::Ref<TutorialHandling>> TutorialHandling::Instance;
engine::ClassWide<bool> TutorialHandling::OnlyOnce{false};

namespace {

constexpr int kReshowButton = 1;  ///< the mouse button that shows the current step again
constexpr engine::Color kRed{1, 0, 0, 1};
// The released scales of the settings hints (5 and 7) and of the sensitivity hint (6).
constexpr engine::Vec3 kSettingsScale{0.3250892f, 1.710623f, 1.644426f};
constexpr engine::Vec3 kSensitivityScale{1.5f, 1.5f, 1.5f};
// Indices into TutorialObjs, not step numbers. From step 3 on the hint is the step minus one,
// because step 2 reuses hints 0 and 1: the dog step, 12, uses hint 11.
constexpr int kJoystickHint = 0, kHandHint = 1, kFireHint = 2, kSecondSettingsHint = 7,
              kWalkRunHint = 10, kDogHint = 11;
constexpr const char* kJoystickState = "MoveTheJoystick";
constexpr const char* kHandState = "PointingHand";

}  // namespace

void TutorialHandling::reflect(engine::Reflector<TutorialHandling>& r) {
    using T = TutorialHandling;
    // OnlyOncetrue and GameComplet are started by invoke under these names, and OnlyOncetrue
    // differs from OnlyOnceTrue only in the case of one letter.
    r.method("OnlyOnceTrue", &T::OnlyOnceTrue)
        .method(kOnlyOncetrueName, &T::OnlyOncetrue)
        .method(kGameCompletName, &T::GameComplet)
        .field("MoveTheJoystick", &T::MoveTheJoystick)
        .field("DragTheFinger", &T::DragTheFinger)
        .field("MoveTheJoystickAndDragTheFinger", &T::MoveTheJoystickAndDragTheFinger)
        .field("ShootTheTarget", &T::ShootTheTarget)
        .field("ShootTheTarget2", &T::ShootTheTarget2)
        .field("ZoomButton", &T::ZoomButton)
        .field("ChangeGun", &T::ChangeGun)
        .field("Setting", &T::Setting)
        .field("SensitivityAdjust", &T::SensitivityAdjust)
        .field("AgainSetting", &T::AgainSetting)
        .field("Gernade", &T::Gernade)
        .field("Jump", &T::Jump)
        .field("WalkRun", &T::WalkRun)
        .field("DogAttackButton", &T::DogAttackButton)
        .field("GameComplete", &T::GameComplete)
        .field("DogIsInGame", &T::DogIsInGame);
}

void TutorialHandling::start() {
    Instance = this;
    OnlyOnce = true;  // open from the start: step 0 shows in the first frame it is raised
}

void TutorialHandling::update() {
    if (input().mouseButtonDown(kReshowButton)) OnlyOnce = true;
    const int k = currentStep();
    // With no flag raised the gate is left as it is, so an open gate waits for the first step that
    // comes.
    if (k < 0 || !OnlyOnce) return;
    // Closed before the step is shown: closing it afterwards would undo the reopening done in
    // dogStepWithoutDog, and the last step would not follow.
    OnlyOnce = false;
    showStep(k);  // the dog step without the dog re-opens the gate itself
}

// The position in the array is the step number, and the first raised flag wins. With ZoomButton
// and Jump both raised the result is 4, so a finished step's flag must be cleared before a later
// one can show.
int TutorialHandling::currentStep() const {
    const bool order[] = {MoveTheJoystick,
                          DragTheFinger,
                          MoveTheJoystickAndDragTheFinger,
                          ShootTheTarget || ShootTheTarget2,
                          ZoomButton,
                          ChangeGun,
                          Setting,
                          SensitivityAdjust,
                          AgainSetting,
                          Gernade,
                          Jump,
                          WalkRun,
                          DogAttackButton};
    for (int k = 0; k < int(std::size(order)); ++k)
        if (order[k]) return k;
    // GameComplete counts only when all the flags above are down; -1 means there is nothing to
    // show.
    return GameComplete ? kLastStep : -1;
}

void TutorialHandling::OnlyOnceTrue() {
    // The delay is chosen from GameComplete at the time of this call, so that flag has to be set
    // first for kGateDelayComplete to apply.
    invoke(kOnlyOncetrueName, GameComplete ? kGateDelayComplete : kGateDelay);
}

void TutorialHandling::GameComplet() {
    if (GameOverAndCompleteHandler* end = GameOverAndCompleteHandler::Instance.get()) {
        end->GameCompleteFunc();
    } else if (!noEndLogged_) {
        log().warning("TutorialHandling: no level end to complete the mission");
        noEndLogged_ = true;
    }
}

// Each case assumes that the step before it was shown, since it tidies up only that step's hints.
// The cases that break have their text typed at the end; those that return skip it.
void TutorialHandling::showStep(int k) {
    switch (k) {
        case 0:
            setHintActive(kJoystickHint, true);
            playHint(kJoystickHint, kJoystickState);
            break;
        case 1:
            setHintActive(kJoystickHint, false);
            setHintActive(kHandHint, true);
            playHint(kHandHint, kHandState);
            break;
        // Both hints are switched on again, because step 1 turned the joystick hint off.
        case 2:
            setHintActive(kJoystickHint, true);
            setHintActive(kHandHint, true);
            playHint(kJoystickHint, kJoystickState);
            playHint(kHandHint, kHandState);
            break;
        case 3:
            setHintActive(kJoystickHint, false);
            setHintActive(kHandHint, false);
            highlight(kFireHint);
            break;
        // Unlike its neighbours, this step only starts the hint's animator and does not turn it
        // red.
        case 6:
            release(4, Scale::Unit);
            animatorOn(5);
            break;
        case 7:
            release(5, Scale::Settings);
            highlight(6);
            break;
        case 8:
            release(6, Scale::Sensitivity);
            highlight(7);
            break;
        case 9:
            release(7, Scale::Settings);
            highlight(8);
            break;
        case kDogStep:
            // Leaves before the text is typed, so the line for the dog step is not shown when
            // there is no dog.
            if (!DogIsInGame) {
                dogStepWithoutDog();
                return;
            }
            setHintActive(kFireHint, false);
            if (engine::GameObject* enemy = EnemyForDogAttack.get()) {
                enemy->setActive(true);
            } else {
                log().warning("TutorialHandling: no EnemyForDogAttack to switch on");
            }
            carryPlayerAndDog();
            // The hint's animator stops and its colour goes back to white, but its scale stays as
            // it is.
            release(kWalkRunHint, Scale::Keep);
            animatorOn(kDogHint);
            break;
        // lastStep types its own text, after switching the text object on, so the shared call
        // below is skipped.
        case kLastStep:
            lastStep();
            return;
        // Step 4 releases hint 2 and highlights hint 3; step 11 releases hint 9 and highlights
        // hint 10.
        default:  // 4, 5, 10, 11: the previous step's hint released, this one's highlighted
            if (k < 4 || k >= kDogStep) return;
            release(k - 2, Scale::Unit);
            highlight(k - 1);
            break;
    }
    typeText(k);
}

// Gives the hint, or null for an index past the end of the list or an empty entry; callers have to
// test it. The bit per index limits the warning to one for each hint. The index must lie from 0 to
// below kHints.
engine::GameObject* TutorialHandling::hint(int i) {
    engine::GameObject* g = i < int(TutorialObjs.size()) ? TutorialObjs[size_t(i)].get() : nullptr;
    if (!g && !missingLogged_[size_t(i)]) {
        log().warning("TutorialHandling: hint " + std::to_string(i) + " missing; skipped");
        missingLogged_.set(size_t(i));
    }
    return g;
}

void TutorialHandling::setHintActive(int i, bool on) {
    if (engine::GameObject* g = hint(i)) g->setActive(on);
}

// Starts a named state from its beginning, where animatorOn merely enables the animator. A hint
// without an animator is left still.
void TutorialHandling::playHint(int i, const char* state) {
    if (engine::GameObject* g = hint(i))
        if (auto* a = g->getComponent<engine::Animator>()) a->play(state);
}

void TutorialHandling::animatorOn(int i) {
    if (engine::GameObject* g = hint(i))
        if (auto* a = g->getComponent<engine::Animator>()) a->setEnabled(true);
}

namespace {

/// How each hint takes its colour: touch buttons (2, 3, 4, 9) and button hints (8, 10) their
/// control's normal colour, the image hints (5, 6, 7) their image's; the pictures (0, 1, 11)
/// are never coloured.
enum class HintKind { Picture, Control, Image };
// Indexed by hint number, so a change to the order of TutorialObjs needs the same change here.
constexpr HintKind kHintKinds[TutorialHandling::kHints] = {
    HintKind::Picture, HintKind::Picture, HintKind::Control, HintKind::Control,
    HintKind::Control, HintKind::Image,   HintKind::Image,   HintKind::Image,
    HintKind::Control, HintKind::Control, HintKind::Control, HintKind::Picture};

// A component that does not match the kind is ignored: a Control hint without a Selectable keeps
// its colour even if it has an Image.
void colour(engine::GameObject& g, HintKind kind, const engine::Color& c) {
    if (kind == HintKind::Control) {
        if (auto* control = g.getComponent<engine::Selectable>()) control->normalColor = c;
    } else if (kind == HintKind::Image) {
        if (auto* image = g.getComponent<engine::Image>()) image->color = c;
    }
}

}  // namespace

void TutorialHandling::highlight(int i) {
    engine::GameObject* g = hint(i);
    if (!g) return;
    if (auto* a = g->getComponent<engine::Animator>()) a->setEnabled(true);
    // The second settings visit lights its first child, so that its release leaves it red.
    engine::GameObject* lit = i == kSecondSettingsHint ? g->child(0) : g;
    // If the settings hint has no first child, nothing is coloured, although its animator still
    // runs.
    if (lit) colour(*lit, kHintKinds[size_t(i)], kRed);
}

// Undoes highlight, with the resting scale chosen by the caller because the hints do not share
// one. The animator is switched off first, so it no longer drives the hint when colour and scale
// are set.
void TutorialHandling::release(int i, Scale scale) {
    engine::GameObject* g = hint(i);
    if (!g) return;
    if (auto* a = g->getComponent<engine::Animator>()) a->setEnabled(false);
    colour(*g, kHintKinds[size_t(i)], engine::Color::white());
    switch (scale) {
        case Scale::Unit:
            g->transform().setLocalScale({1, 1, 1});
            break;
        case Scale::Settings:
            g->transform().setLocalScale(kSettingsScale);
            break;
        case Scale::Sensitivity:
            g->transform().setLocalScale(kSensitivityScale);
            break;
        case Scale::Keep:
            break;
    }
}

// Looks up the step's key, stores the result in Text and shows that entry, through the typewriter
// if there is one and directly otherwise. k must be a valid step below kSteps.
void TutorialHandling::typeText(int k) {
    // The list may come in shorter than the number of steps; the added entries are empty, and the
    // indexing below stays in range.
    if (Text.size() < size_t(kSteps)) Text.resize(size_t(kSteps));
    const char* key = kStepKeys[size_t(k)];
    // An unknown key keeps the entry's text (the lookup would give the own text component's).
    if (Localize::CurrentLanguageStrings->contains(key)) {
        // The own Localize component does the lookup if present; without it the string is taken
        // from the language table, where at cannot fail after the contains check.
        if (auto* loc = getComponent<Localize>()) {
            Text[size_t(k)] = loc->LocalizeText(key);
        } else {
            Text[size_t(k)] = Localize::displayText(Localize::CurrentLanguageStrings->at(key));
        }
    } else {
        log().info(std::string("TutorialHandling: no text for \"") + key + "\"; kept");
    }
    engine::GameObject* obj = TextObj.get();
    auto* text = obj ? obj->getComponent<engine::Text>() : nullptr;
    auto* writer = obj ? obj->getComponent<TypeWriterEffect>() : nullptr;
    // The typewriter needs a text to write into, so a writer alone counts as having nothing to
    // show the step in.
    if (writer && text) {
        writer->ShowText(Text[size_t(k)], text);
    } else if (text) {
        text->text = Text[size_t(k)];
    } else if (!noTextLogged_) {
        log().warning("TutorialHandling: no TextObj text to show the steps in");
        noTextLogged_ = true;
    }
}

// Moves the player to the place of the dog step with the dog at a fixed offset. Both must exist;
// if either is missing, neither is moved and the step goes on.
void TutorialHandling::carryPlayerAndDog() {
    DogScript* dog = DogScript::Instance.get();
    FPSPlayer* player = FPSPlayer::Instance.get();
    if (!dog || !player) {
        if (!noDogLogged_)
            log().warning("TutorialHandling: the dog step needs the dog and the player; not moved");
        noDogLogged_ = true;
        return;
    }
    engine::GameObject& d = dog->gameObject();
    auto* agent = d.getComponent<engine::NavMeshAgent>();
    // The agent is off while the transform is set directly, as an enabled one would steer the
    // dog's position itself; it comes back on only after the dog has left its parent.
    if (agent) agent->setEnabled(false);
    // As a child of the player the dog is carried along by the player's move below, and is then
    // let go at the new place.
    d.setParent(&player->gameObject());
    d.transform().setLocalPosition(kDogOffset);
    player->transform().setPositionAndRotation(kDogStepPlace, engine::Quat::identity());
    d.setParent(nullptr);
    if (agent) agent->setEnabled(true);
}

void TutorialHandling::dogStepWithoutDog() {
    release(kWalkRunHint, Scale::Keep);
    // No earlier flag is raised, or the dog step would not have been chosen. Clearing this one
    // therefore lets currentStep reach GameComplete and return kLastStep.
    DogAttackButton = false;
    GameComplete = true;
    OnlyOnce = true;  // step 13 follows in the next frame
    log().info("INS");
}

void TutorialHandling::lastStep() {
    if (engine::GameObject* cam = FPSCam.get())
        if (auto* look = cam->getComponent<SmoothMouseLook>()) look->setEnabled(true);
    log().info("Complete");
    // Switched on before typeText, so the closing line is written to an active object.
    if (engine::GameObject* obj = TextObj.get()) obj->setActive(true);
    typeText(kLastStep);
    // The level end comes kCompleteDelay later, through GameComplet, which leaves the closing text
    // on screen until then.
    invoke(kGameCompletName, kCompleteDelay);
}

}  // namespace game
