/*
 * Runs the dog selection screen, where the current dog runs out of its cage while the outgoing one
 * runs back in. The buttons only change `Counter` and reset the greeting flags; `update` then
 * calls `step` each frame, which moves gates, camera and dogs towards the state that `Counter`
 * asks for. Once the current dog arrives, it greets once and then idles. Selecting stores the dog
 * and starts the panel's fade, unless the lock is showing.
 */
#include "store/DogSelection.h"

#include <algorithm>
#include <array>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "shell/CanvasPanelHandler.h"
#include "shell/FadeCanvas.h"
#include "shell/SoundEffectsHelper.h"

namespace game {

namespace {

/// What sets each dog apart.
struct DogRow {
    const char* lockText;  ///< the mission from which it is available; none for the first
    void (SoundEffectsHelper::*greeting)();
    // Repeating a clip lengthens the act: the last dog's four Howling entries play one after
    // another between the opening and closing clips.
    std::vector<const char*> arrival;  ///< clips queued, in order, when it reaches the front
    const char* idle;                  ///< queued while it stands there
};

const std::array<DogRow, DogSelection::kDogs>& dogTable() {
    // Raising `kDogs` without adding a row still compiles, but the new row would be zeroed and
    // `greetOrIdle` would call its null greeting.
    static const std::array<DogRow, DogSelection::kDogs> rows = {{
        {nullptr, &SoundEffectsHelper::GermanShepherdBarkEffect, {"Attack"}, "Idled"},
        {"7", &SoundEffectsHelper::DobermanEffect, {"Barking"}, "Simple Idle"},
        {"15", &SoundEffectsHelper::PitBullBarkEffect, {"Attack"}, "Idled"},
        {"21",
         &SoundEffectsHelper::WolfHowlEffect,
         {"start Howling", "Howling", "Howling", "Howling", "End Howling"},
         "Idled"},
    }};
    return rows;
}

engine::Animation* clipsOf(engine::GameObject* g) {
    return g ? g->getComponent<engine::Animation>() : nullptr;
}

}  // namespace

// Makes the first dog available, then steps once for each available dog. The last one found stays
// in `Counter`: with dogs 0 and 2 available, it ends at 2.
void DogSelection::start() {
    prefs().setInt(pref::dogKey(0), 1);
    for (int i = 0; i < kDogs; ++i) {
        if (prefs().getInt(pref::dogKey(i)) != 1) continue;
        Counter = i;
        step(i);
    }
}

void DogSelection::update() {
    if (Counter >= 0 && Counter < kDogs) step(Counter);
}

void DogSelection::step(int i) {
    const int o = outgoing();
    const float dt = time().deltaTime();
    gates(i);
    engine::GameObject* camera = CameraObj.get();
    // The camera covers a fixed share of the remaining distance per call, so it slows as it nears
    // the target. The dogs move by `kRunSpeed * dt` instead.
    if (engine::GameObject* target = entry(CameraTarget, i, "CameraTarget"); camera && target)
        camera->transform().setPosition(engine::Vec3::lerp(
            camera->transform().position(), target->transform().position(), kCameraGlide));

    engine::GameObject* back = entry(Dog, o, "Dog");
    engine::GameObject* in = entry(CageInPos, o, "CageInPos");
    if (back && in) {
        const engine::Vec3 point = in->transform().position();
        back->transform().setPosition(
            engine::Vec3::moveTowards(back->transform().position(), point, kRunSpeed * dt));
        InstantlyTurn(back, point);
    }
    engine::GameObject* dog = entry(Dog, i, "Dog");
    engine::GameObject* out = entry(CageOutPos, i, "CageOutPos");
    if (dog && out) {
        const engine::Vec3 point = out->transform().position();
        dog->transform().setPosition(
            engine::Vec3::moveTowards(dog->transform().position(), point, kRunSpeed * dt));
        InstantlyTurn(dog, point);
        // Measured after the move, so an arrival counts in the same frame.
        distanceToTarget = engine::Vec3::distance(dog->transform().position(), point);
        if (distanceToTarget >= kArrival) {
            play(i, kRun);
            idleQueued_ = false;  // playing a clip drops what waited in the queue
            // The current and outgoing dogs are left out because their clips are chosen
            // separately; idling them here would cut off their run.
            for (int other = 0; other < kDogs; ++other)
                if (other != i && other != o) play(other, kIdle);
        } else {
            greetOrIdle(i);
        }
    }
    if (back && in) {
        if (engine::Vec3::distance(back->transform().position(), in->transform().position()) <
            kArrival) {
            play(o, kIdle);
            // Back in its cage, the dog turns to face the way out.
            if (engine::GameObject* front = entry(CageOutPos, o, "CageOutPos"))
                InstantlyTurn(back, front->transform().position());
        } else {
            play(o, kRun);
        }
    }
}

void DogSelection::gates(int i) {
    for (int g = 0; g < kDogs; ++g)
        if (engine::GameObject* gate = entry(MainGate, g, "MainGate"))
            if (auto* animator = gate->getComponent<engine::Animator>())
                animator->play(g == i ? kOpenGate : kCloseGate);
}

void DogSelection::greetOrIdle(int i) {
    const DogRow& row = dogTable()[size_t(i)];
    engine::Animation* clips = clipsOf(entry(Dog, i, "Dog"));
    // The first call after arrival greets and queues the arrival clips, then clears the flag, so
    // this happens once per browse. Returning here leaves the idle to the next call, which places
    // it behind those clips.
    if (AttackAnimOnce) {
        if (SoundEffectsHelper* fx = SoundEffectsHelper::Instance.get()) (fx->*row.greeting)();
        if (clips)
            for (const char* clip : row.arrival)
                clips->crossFadeQueued(clip);
        AttackAnimOnce = false;
        idleQueued_ = false;
        return;
    }
    if (!clips) return;
    // One idle in the queue at a time: queueing it every frame would fill the queue.
    if (clips->isPlaying(row.idle)) {
        // Cleared once the idle is actually playing, so that another can be queued when it ends.
        idleQueued_ = false;
    } else if (!idleQueued_) {
        // Keeps the call's result: if the clip was not queued, the next frame tries again.
        idleQueued_ = clips->crossFadeQueued(row.idle);
    }
}

void DogSelection::play(int dog, const char* clip) {
    if (engine::Animation* clips = clipsOf(entry(Dog, dog, "Dog"))) clips->play(clip);
}

void DogSelection::InstantlyTurn(engine::GameObject* object, const engine::Vec3& point) {
    if (!object) return;
    const engine::Vec3 v = point - object->transform().position();
    // So close to the point the direction is unreliable, and at zero length there is none to
    // normalise, so the dog keeps its rotation.
    if (v.length() < 0.1f) return;
    // Turns by a share of the remaining angle, so facing the point takes several frames.
    object->transform().setRotation(engine::Quat::slerp(object->transform().rotation(),
                                                        engine::Quat::lookRotation(v.normalized()),
                                                        kTurnRate * time().deltaTime()));
}

void DogSelection::NextButton() {
    browse(true);
}
void DogSelection::PreviousButton() {
    browse(false);
}

// Prepares a fresh arrival for the next dog, wrapping at both ends. Only the pressed button is
// hidden, for `kButtonPause`; the other stays usable.
void DogSelection::browse(bool next) {
    AttackAnimOnce = true;
    idleQueued_ = false;
    NextButtonPressed = next;
    const engine::Ref<engine::GameObject>& pressed = next ? NextButtonObj : PrevButtonObj;
    if (pressed) pressed->setActive(false);
    invoke(next ? kNextButtonActiveName : kPrevButtonActiveName, kButtonPause);
    if (next) {
        Counter = Counter < kDogs - 1 ? Counter + 1 : 0;
    } else {
        Counter = Counter > 0 ? Counter - 1 : kDogs - 1;
    }
    if (engine::GameObject* gate = entry(MainGate, Counter, "MainGate"))
        if (auto* sound = gate->getComponent<engine::AudioSource>()) sound->play();
    lockFor(Counter);
}

// The label changes only for an unavailable dog with a text of its own; otherwise the old text
// stays.
void DogSelection::lockFor(int i) {
    const bool available = prefs().getInt(pref::dogKey(i)) == 1;
    if (Lock) Lock->setActive(!available);
    const char* text = dogTable()[size_t(i)].lockText;
    if (available || !text) return;
    if (auto* label = TextObj ? TextObj->getComponent<engine::Text>() : nullptr) label->text = text;
}

void DogSelection::NextButtonActive() {
    if (NextButtonObj) NextButtonObj->setActive(true);
}

void DogSelection::PrevButtonActive() {
    if (PrevButtonObj) PrevButtonObj->setActive(true);
}

void DogSelection::SelectButton() {
    SoundEffectsHelper::Click();
    // `lockFor` shows the lock for an unavailable dog, so a visible lock refuses the choice.
    if (Lock && Lock->activeInHierarchy()) return;
    // Stored counting from one: index 2 is saved as 3.
    prefs().setInt(pref::kDog, Counter + 1);
    LoadLevelFunc();
}

void DogSelection::LoadLevelFunc() {
    log().info("LoadLevel");
    if (CanvasPanelHandler* panels = CanvasPanelHandler::Instance.get())
        FadeCanvas::StartFadeOf(panels->DogSelection.get());
}

engine::GameObject* DogSelection::entry(const std::vector<engine::Ref<engine::GameObject>>& list,
                                        int i, const char* field) {
    if (i >= 0 && size_t(i) < list.size()) return list[size_t(i)].get();
    // Warns once per field, whatever the index, because `step` asks for entries every frame.
    // Negative indexes end up here too.
    if (std::find(warned_.begin(), warned_.end(), field) == warned_.end()) {
        warned_.push_back(field);
        log().warning("DogSelection on " + gameObject().name() + ": " + field + " has no entry " +
                      std::to_string(i));
    }
    return nullptr;
}

}  // namespace game
