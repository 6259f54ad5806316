// The mission briefing: a cover for the first 3 s, then a panel with a speaker picture, a
// heading and the mission's lines from the text tables, typed letter by letter and spoken in
// English, one line a press of the next control, while the briefing camera takes its poses.
// The press after the last line hands the scene to the mission: its controller and the car
// mission's camera and turret start, the hidden HUD comes back, the briefing UI goes and the
// level director's briefing-over flag is raised.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"

namespace game {

class KillAllEnemies_EnemiesInstantiatingMission;
class TypeWriterEffect;

class DialogueHandling : public engine::Behaviour<DialogueHandling> {
public:
    static constexpr float kLoadingTime = 3;     ///< s the cover shows
    static constexpr float kClipDelay = 1;       ///< s from a line's off clips to its on clips
    static constexpr float kRelabelDelay = 1;    ///< s from the last line to "ok"
    static constexpr float kRotateDelay = 0.1f;  ///< s from the end to the player's straightening
    static constexpr float kLineFixedStep = 0.0167f;  ///< s, the physics step of a later line
    static constexpr int kFirstMission = 1, kLastMission = 30;
    static constexpr const char* kOutsideLine = " ";  ///< the line of an unknown mission
    static constexpr const char* kLastLineKey = "ok";
    /// Names the hide and restore rules know.
    static constexpr std::string_view kMiniMap = "MiniMapCanvas2D";
    static constexpr std::string_view kDrivingCanvas = "DrivingControlCanvas";
    static constexpr std::string_view kSelectDifficulty = "Select Difficulty";
    static constexpr std::string_view kPlayer = "Player";
    static constexpr std::string_view kChooseYourControl = "ChooseYourControl";
    static constexpr std::string_view kDrivingControls[] = {"Gas", "Brake", "Right", "Left",
                                                            "Steering Wheel"};

    engine::Ref<engine::GameObject> ImageObj;            ///< clips "ImageOn", "ImageOff"
    engine::Ref<engine::GameObject> TextObj;             ///< the line's text and its Localize
    engine::Ref<engine::GameObject> NextButtonObj;       ///< the next control; "NextOn", "NextOff"
    engine::Ref<engine::GameObject> HeadingObj;          ///< clips "HeadingOn", "HeadingOff"
    engine::Ref<engine::GameObject> CameraObjPos;        ///< the briefing camera's poses
    engine::Ref<engine::GameObject> TouchControlCanvas;  ///< optional
    engine::Ref<engine::GameObject> CutsceneDeactive;    ///< optional, off at the start
    engine::Ref<engine::GameObject> ActiveObj;           ///< optional, on at the wake
    engine::Ref<engine::GameObject> DisableObj;          ///< optional, off at the start
    engine::Ref<engine::GameObject> sniperObj;           ///< the "Player" entry, at the end
    std::vector<std::string> Text;                       ///< one entry a line
    int Counter = 0;                                     ///< the line on show
    engine::Ref<TypeWriterEffect> typeWriter;
    /// HUD and gameplay objects hidden while the briefing runs; entries may be empty.
    std::vector<engine::Ref<engine::GameObject>> ObjectWhichYouWantToDisable;
    engine::Ref<engine::GameObject> Loading;                  ///< the cover of the first seconds
    engine::Ref<engine::GameObject> JeepLevelDialogueCamera;  ///< optional, off at the end
    engine::Ref<engine::GameObject> JeepLevelTurret;          ///< its TurretRotation starts
    engine::Ref<engine::GameObject> JeepLevelBasicCamera;     ///< its BasicCameraController starts
    engine::Ref<engine::GameObject> DrivingControlCanvas;     ///< optional, with a canvas group
    engine::Ref<engine::GameObject> SelectDifficulty;         ///< optional
    engine::Ref<KillAllEnemies_EnemiesInstantiatingMission>
        killAllEnemies_EnemiesInstantiatingMission;

    static void reflect(engine::Reflector<DialogueHandling>& r);

    void awake() override;
    void start() override;
    /// The panel and line 0 come.
    void AfterLoading();
    void NextButton();
    void OnAnimation();
    void OffAnimation();
    /// The next control reads "ok".
    void ChangeTexture();
    void Rotate();
    std::string BeforeNextLocalization();
    std::string AfterNextLocalization();
    void StringForSpeaking();

    /// The text key of line `counter` of `mission`; none outside the missions.
    static std::optional<std::string_view> lineKey(int mission, int counter);
    bool ended() const { return ended_; }

private:
    std::string localizedLine(int counter);
    void showLine();
    void setTouchControls(bool on);
    void hideEntry(engine::GameObject& g);
    void restoreEntry(engine::GameObject& g);
    void end();
    bool ended_ = false;
};

}  // namespace game
