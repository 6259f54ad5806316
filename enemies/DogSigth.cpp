/*
 * Turns the soldiers inside the trigger into one target for the dog. Trigger entry appends to the
 * shared list and trigger exit erases from it; each update runs the pick, which holds a living
 * target and otherwise takes the first listed soldier within the angle, with the button following
 * the result. The attack command uses the target left by an earlier pick and passes it to the
 * DogScript instance, where its attack flag also blocks a second command.
 */
#include "enemies/DogSigth.h"

#include <algorithm>
#include <string>

#include "combat/SmoothMouseLook.h"
#include "enemies/CharacterStats.h"
#include "enemies/CompanionNames.h"
#include "enemies/DogScript.h"
#include "enemies/PlayerSide.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "missions/TutorialHandling.h"
#include "store/StoreNames.h"

namespace game {

engine::ClassWide<engine::Ref<DogSigth>> DogSigth::Instance;
engine::ClassWide<std::vector<engine::Ref<CharacterStats>>> DogSigth::trackingTargets;

namespace {

// A null record counts as dead, as does health of 0 or below, so callers can pass a lookup result
// straight in.
bool alive(const CharacterStats* s) {
    return s && s->health > 0;
}

bool tracked(const CharacterStats* s) {
    const auto& list = DogSigth::trackingTargets.get();
    return std::any_of(list.begin(), list.end(), [s](const auto& t) { return t.get() == s; });
}

}  // namespace

// The names registered here are the same constants used elsewhere: tutorialStep passes the mouse
// look name to invoke.
void DogSigth::reflect(engine::Reflector<DogSigth>& r) {
    r.method(kDogAttackName, &DogSigth::DogAttack)
        .method(kEnableMouseLookAfterTutorialName, &DogSigth::EnableMouseLookAfterTutorial)
        .field("PlayerSight", &DogSigth::PlayerSight);
}

void DogSigth::awake() {
    choose();
}

void DogSigth::choose() {
    const int choice = engine().prefs().getInt(pref::kDog);
    // A stored 3 reads Dogs[2]. A 0 or a 7 fails the range test and leaves Dog as it was set.
    if (choice >= 1 && choice <= kDogs) {
        if (engine::GameObject* chosen = Dogs[size_t(choice - 1)].get())
            Dog = chosen;
        else
            log().warning("DogSigth: no dog {0} in the list, the default takes part", choice);
        // Set for an empty list entry too: it tells that the stored number was in range, not that
        // its dog was found.
        Instance = this;
    }
    // Without a choice the designer's dog takes part and the perception stays unregistered.
    if (engine::GameObject* dog = Dog.get()) dog->setActive(true);
}

// ------------------------------------------------------------------ tracking and picking

void DogSigth::onTriggerEnter(engine::Collider& other) {
    CharacterStats* s = other.gameObject().getComponent<CharacterStats>();
    // Side and CanDogKill are tested only on entry; pick tests health again later. Refusing a
    // tracked soldier keeps one entry each, so the single erase on exit removes it fully.
    if (!s || !s->CanDogKill || s->team == 0 || !alive(s) || tracked(s)) return;
    trackingTargets->emplace_back(s);
}

void DogSigth::onTriggerExit(engine::Collider& other) {
    CharacterStats* s = other.gameObject().getComponent<CharacterStats>();
    // The erase below relies on this test: without an entry, find_if would return end, which must
    // not be erased.
    if (!s || !tracked(s)) return;
    if (DogTarget.get() == &s->gameObject()) {
        DogTarget = nullptr;
        showButton(false);
    }
    auto& list = trackingTargets.get();
    list.erase(std::find_if(list.begin(), list.end(), [s](const auto& t) { return t.get() == s; }));
}

void DogSigth::update() {
    pick();
}

void DogSigth::pick() {
    // A picked soldier that died by another hand is no target: the button goes with it.
    if (engine::GameObject* t = DogTarget.get(); t && !alive(t->getComponent<CharacterStats>()))
        DogTarget = nullptr;
    const engine::GameObject* parent = gameObject().parent();
    const engine::Vec3 forward = parent ? parent->transform().forward() : transform().forward();
    const engine::Vec3 from = transform().position();
    for (const auto& entry : trackingTargets.get()) {
        const CharacterStats* s = entry.get();
        if (!alive(s)) continue;
        // Overwritten for each living entry, so after the loop it need not point at the picked
        // soldier.
        direction = s->transform().position() - from;
        // The empty target test makes the first match in entry order win. A pick already held is
        // not measured against the angle again.
        if (engine::Vec3::angle(forward, direction) < PlayerSight && !DogTarget) {
            DogTarget = &s->gameObject();
            showButton(true);
        }
    }
    if (!DogTarget) showButton(false);
}

void DogSigth::showButton(bool shown) {
    if (engine::GameObject* b = DogAttackButton.get(); b && b->activeSelf() != shown)
        b->setActive(shown);
}

// ------------------------------------------------------------------ the command

void DogSigth::DogAttack() {
    DogScript* dog = DogScript::Instance.get();
    engine::GameObject* target = DogTarget.get();
    if (target && !dog && !noDogLogged_) {
        log().warning("DogSigth: no dog to send");
        noDogLogged_ = true;
    }
    // Health is tested again because the target may have died since the last pick.
    if (target && dog && !dog->AttackMode && alive(target->getComponent<CharacterStats>())) {
        // At 8 m or more the dog first takes the player's position and rotation; at 7.9 m it
        // starts from where it stands.
        if (dog->ReturnDistance() >= kPlaceDistance)
            if (engine::GameObject* d = Dog.get())
                if (const engine::GameObject* p = dog->Player.get())
                    d->transform().setPositionAndRotation(p->transform().position(),
                                                          p->transform().rotation());
        tutorialStep();
        PlayerSide::sound(engine(), companion::kGoSound);
        dog->Target = target;
        dog->AttackMode = true;
        return;
    }
    PlayerSide::sound(engine(), companion::kGoSound);
}

void DogSigth::tutorialStep() {
    TutorialHandling* t = TutorialHandling::Instance.get();
    if (!t || !t->DogAttackButton) return;
    invoke(kEnableMouseLookAfterTutorialName, kTutorialLookDelay);
    // Clearing the flag keeps the next attack from repeating the step.
    t->DogAttackButton = false;
    t->GameComplete = true;
    t->OnlyOnceTrue();
}

void DogSigth::EnableMouseLookAfterTutorial() {
    const TutorialHandling* t = TutorialHandling::Instance.get();
    engine::GameObject* cam = t ? t->FPSCam.get() : nullptr;
    if (auto* look = cam ? cam->getComponent<SmoothMouseLook>() : nullptr) look->setEnabled(true);
}

}  // namespace game
