// The dog selection: four dogs in four cages. Browsing opens the chosen dog's gate, glides
// the camera to it, sends it out of its cage to greet once and the dog chosen before back
// in; a dog not yet available shows the lock panel and cannot be chosen.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/math/Vec.h"
#include "store/StoreNames.h"

namespace game {

class DogSelection : public engine::Behaviour<DogSelection> {
public:
    static constexpr int kDogs = 4;              ///< German shepherd, Doberman, pit bull, wolf
    static constexpr float kCameraGlide = 0.2f;  ///< of the way to the target each frame
    static constexpr float kRunSpeed = 200;      ///< units a second, at most
    static constexpr float kArrival = 1;         ///< units from a point counts as there
    static constexpr float kTurnRate = 20;       ///< of the turn a second
    static constexpr float kButtonPause = 1.5f;  ///< s before a pressed browse button returns
    static constexpr const char* kOpenGate = "DogDoorOpenning";
    static constexpr const char* kCloseGate = "DogDoorClossing";
    static constexpr const char* kRun = "Run";
    static constexpr const char* kIdle = "Idled";
    static constexpr const char* kNextButtonActiveName = "NextButtonActive";
    static constexpr const char* kPrevButtonActiveName = "PrevButtonActive";

    engine::Ref<engine::GameObject> CameraObj;
    engine::Ref<engine::GameObject> Lock;  ///< shown while the chosen dog is not available
    // One entry a dog, in the order above.
    std::vector<engine::Ref<engine::GameObject>> Dog;       ///< each with a clip player
    std::vector<engine::Ref<engine::GameObject>> MainGate;  ///< animator and gate sound
    std::vector<engine::Ref<engine::GameObject>> CameraTarget;
    std::vector<engine::Ref<engine::GameObject>> CageInPos;
    std::vector<engine::Ref<engine::GameObject>> CageOutPos;
    int Counter = 0;                ///< the dog chosen, 0 to 3
    bool NextButtonPressed = true;  ///< the last press was Next: the dog before went back
    engine::Ref<engine::GameObject> NextButtonObj;
    engine::Ref<engine::GameObject> PrevButtonObj;
    bool AttackAnimOnce = true;               ///< the chosen dog's greeting is still due
    engine::Ref<engine::GameObject> TextObj;  ///< the lock panel's text
    float distanceToTarget = 0;

    static void reflect(engine::Reflector<DogSelection>& r) {
        r.method(method::kSelectButton, &DogSelection::SelectButton)
            .method(method::kLoadLevelFunc, &DogSelection::LoadLevelFunc)
            .method(method::kNextButton, &DogSelection::NextButton)
            .method(method::kPreviousButton, &DogSelection::PreviousButton)
            .method(kNextButtonActiveName, &DogSelection::NextButtonActive)
            .method(kPrevButtonActiveName, &DogSelection::PrevButtonActive)
            .method("Dog1Active", &DogSelection::Dog1Active)
            .method("Dog2Active", &DogSelection::Dog2Active)
            .method("Dog3Active", &DogSelection::Dog3Active)
            .method("Dog4Active", &DogSelection::Dog4Active);
    }

    void start() override;
    void update() override;

    void Dog1Active() { step(0); }
    void Dog2Active() { step(1); }
    void Dog3Active() { step(2); }
    void Dog4Active() { step(3); }
    /// Turns `object` a share of the way toward facing `point`.
    void InstantlyTurn(engine::GameObject* object, const engine::Vec3& point);
    void NextButton();
    void PreviousButton();
    void NextButtonActive();
    void PrevButtonActive();
    /// Chooses the dog on show ("Dog") and leaves, unless it is locked.
    void SelectButton();
    /// Leaves the screen: its fader opens the level-loading panel.
    void LoadLevelFunc();

    /// The dog that walks back: the one chosen before the last press.
    int outgoing() const {
        return NextButtonPressed ? (Counter + 3) % kDogs : (Counter + 1) % kDogs;
    }

private:
    void step(int i);
    void gates(int i);
    void greetOrIdle(int i);
    void browse(bool next);
    void lockFor(int i);
    engine::GameObject* entry(const std::vector<engine::Ref<engine::GameObject>>& list, int i,
                              const char* field);
    void play(int dog, const char* clip);

    std::vector<std::string> warned_;  ///< short designer lists already logged
    bool idleQueued_ = false;          ///< the idle clip waits in the chosen dog's queue
};

}  // namespace game
