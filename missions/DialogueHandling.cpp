/*
 * Runs a mission's briefing from scene load to the hand-over. awake and start clear the screen and
 * schedule AfterLoading, which hides the listed HUD objects and shows the first line. An accepted
 * press of NextButton advances Counter, writes the localized line into Text at that index and lets
 * showLine display and speak it. Once Counter reaches the size of Text, end undoes the hiding,
 * starts the mission's objects and sets ended_, after which presses do nothing.
 */
#include "missions/DialogueHandling.h"

#include <array>

#include "combat/FPSPlayer.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "missions/BasicCameraController.h"
#include "missions/CameraPositioningAccordingToDialogue.h"
#include "missions/KillAllEnemies_EnemiesInstantiatingMission.h"
#include "missions/MissionNames.h"
#include "missions/TempGameManager.h"
#include "missions/TutorialHandling.h"
#include "missions/TypeWriterEffect.h"
#include "shell/Localize.h"
#include "shell/PrefKeys.h"

namespace game {

namespace {

// The first four names are registered in reflect and passed to invoke, so sharing one constant
// keeps both spellings equal.
constexpr const char* kAfterLoading = "AfterLoading";
constexpr const char* kOnAnimation = "OnAnimation";
constexpr const char* kChangeTexture = "ChangeTexture";
constexpr const char* kRotate = "Rotate";
constexpr const char* kTurretRotation = "TurretRotation";  ///< the car mission's turret aim

struct LineKeys {
    const char* first;
    const char* later;
    const char* second = nullptr;  ///< line 1's own key, where a mission has one
};

/// Missions 1 to 30.
constexpr std::array<LineKeys, 30> kLineKeys{{
    {"leveloo", "levelot"},
    {"levelto", "leveltt"},
    {"leveltro", "levelttt", "leveltrt"},
    {"levelfo", "levelfott", "levelfot"},
    {"levelfio", "levelfit"},
    {"levelso", "levelst"},
    {"levelseo", "levelset"},
    {"leveleo", "levelet"},
    {"levelno", "levelnt"},
    {"levelteo", "leveltet"},
    {"levelelo", "levelelt"},
    {"leveltwo", "leveltwt"},
    {"leveltho", "leveltht"},
    {"levelforo", "levelfort"},
    {"levelfifo", "levelfift"},
    {"levelsixo", "levelsixt"},
    {"levelsevo", "levelsevt"},
    {"leveleigo", "leveleigt"},
    {"levelnino", "levelnint"},
    {"leveltwto", "leveltwtt"},
    {"leveltwtoo", "leveltwtot"},
    {"leveltwtto", "leveltwttt"},
    {"leveltwttro", "leveltwttrt"},
    {"leveltwtfro", "leveltwtfrt"},
    {"leveltwtfio", "leveltwtfit"},
    {"leveltwtsio", "leveltwtsit"},
    {"leveltwtseo", "leveltwtset"},
    {"leveltwteio", "leveltwteit"},
    {"leveltwtnio", "leveltwtnit"},
    {"levelfortyo", "levelfortyt"},
}};

// A missing object or Animation is skipped, so a scene can do without a picture or heading.
void play(engine::GameObject* g, std::string_view clip) {
    if (!g) return;
    if (auto* a = g->getComponent<engine::Animation>()) a->play(clip);
}

// Changes only the alpha, so the image keeps its colour and its object stays active.
void setImageAlpha(engine::GameObject& g, float alpha) {
    if (auto* image = g.getComponent<engine::Image>()) image->color.a = alpha;
}

bool isDrivingControl(std::string_view name) {
    for (std::string_view n : DialogueHandling::kDrivingControls)
        if (name == n) return true;
    return false;
}

}  // namespace

void DialogueHandling::reflect(engine::Reflector<DialogueHandling>& r) {
    r.method(kAfterLoading, &DialogueHandling::AfterLoading)
        .method("NextButton", &DialogueHandling::NextButton)
        .method(kOnAnimation, &DialogueHandling::OnAnimation)
        .method("OffAnimation", &DialogueHandling::OffAnimation)
        .method(kChangeTexture, &DialogueHandling::ChangeTexture)
        .method(kRotate, &DialogueHandling::Rotate)
        .method("StringForSpeaking", &DialogueHandling::StringForSpeaking)
        .field("Counter", &DialogueHandling::Counter);
}

std::optional<std::string_view> DialogueHandling::lineKey(int mission, int counter) {
    if (mission < kFirstMission || mission > kLastMission) return std::nullopt;
    const LineKeys& k = kLineKeys[size_t(mission - kFirstMission)];
    if (counter <= 0) return k.first;
    if (counter == 1 && k.second) return k.second;
    return k.later;
}

void DialogueHandling::awake() {
    setTouchControls(false);
    if (ActiveObj) ActiveObj->setActive(true);
}

void DialogueHandling::start() {
    // One entry is the least the briefing needs: AfterLoading writes the localized line into
    // Text[0], and would return without showing anything if the list were empty.
    if (Text.empty()) {
        log().warning("briefing '{0}' has no lines; it shows one blank line", gameObject().path());
        Text.emplace_back();
    }
    if (Loading) Loading->setActive(true);
    if (DisableObj) DisableObj->setActive(false);
    invoke(kAfterLoading, kLoadingTime);
    if (CutsceneDeactive) CutsceneDeactive->setActive(false);
    // Only the first child is hidden; the briefing's own object stays active while it waits for
    // AfterLoading.
    if (engine::GameObject* panel = gameObject().child(0)) panel->setActive(false);
}

void DialogueHandling::AfterLoading() {
    if (engine::GameObject* panel = gameObject().child(0)) panel->setActive(true);
    if (Loading) Loading->setActive(false);
    // The listed objects stay as the scene set them under the cover and are hidden only as it
    // goes.
    for (const auto& obj : ObjectWhichYouWantToDisable)
        if (obj) hideEntry(*obj);
    OnAnimation();
    // The typewriter must sit on the briefing's own object; an empty result sends showLine down
    // its whole-line path.
    typeWriter = getComponent<TypeWriterEffect>();
    // A press during the cover may have moved on already, or ended the briefing.
    if (ended_ || Counter < 0 || Counter >= int(Text.size())) return;
    Text[size_t(Counter)] = BeforeNextLocalization();
    showLine();
}

// The map and the driving canvas stay active and only turn transparent, while other entries are
// switched off. restoreEntry tests the same names, so a rule changed here needs its counterpart
// there.
void DialogueHandling::hideEntry(engine::GameObject& g) {
    if (g.name() == kMiniMap) {
        if (auto* group = g.getComponent<engine::CanvasGroup>()) group->alpha = 0;
    } else if (g.name() == kDrivingCanvas) {
        for (size_t i = 0; i < g.childCount(); ++i)
            if (isDrivingControl(g.child(i)->name())) setImageAlpha(*g.child(i), 0);
    } else {
        g.setActive(false);
    }
}

void DialogueHandling::restoreEntry(engine::GameObject& g) {
    if (g.name() == kMiniMap) {
        if (auto* group = g.getComponent<engine::CanvasGroup>()) group->alpha = 1;
    } else if (g.name() == kDrivingCanvas) {
        for (size_t i = 0; i < g.childCount(); ++i) {
            engine::GameObject& c = *g.child(i);
            if (isDrivingControl(c.name())) setImageAlpha(c, 1);
            // hideEntry never touches this child; the end of the briefing is what brings it up.
            if (c.name() == kChooseYourControl) c.setActive(true);
        }
    } else if (g.name() == kSelectDifficulty) {
        // A stored difficulty of 1 keeps this entry hidden; with other values it comes back.
        g.setActive(prefs().getInt(pref::kDifficultyLevel) != 1);
    } else {
        g.setActive(true);
        if (g.name() == kPlayer) {
            // Stored before the call is scheduled, because Rotate finds its target through this
            // field.
            sniperObj = &g;
            invoke(kRotate, kRotateDelay);
        }
    }
}

// Picks the text in falling order: a single space for a mission without keys, the scene's own line
// when the current language lacks the key, otherwise the localized text. Callers store the result
// in Text, so the space replaces what the scene had written there.
std::string DialogueHandling::localizedLine(int counter) {
    const std::optional<std::string_view> key =
        lineKey(prefs().getInt(pref::kLevelSelected), counter);
    if (!key) return kOutsideLine;
    // The fallback is the entry on show, at the member Counter and not at the argument; the bounds
    // check yields an empty string if that index is outside Text.
    const std::string kept =
        Counter >= 0 && Counter < int(Text.size()) ? Text[size_t(Counter)] : std::string();
    if (!Localize::CurrentLanguageStrings->contains(*key)) {
        // Most missions' lines are not written yet: the scene's own line stands in.
        log().info("briefing: no text for '{0}' in {1}; the line is kept", *key,
                   Localize::currentLanguage.get());
        return kept;
    }
    Localize* localize = TextObj ? TextObj->getComponent<Localize>() : nullptr;
    // Without a Localize on the text object the string is read straight from the table.
    if (!localize) return Localize::displayText(Localize::GetLocalizedString(*key));
    return localize->LocalizeText(*key);
}

std::string DialogueHandling::BeforeNextLocalization() {
    return localizedLine(0);
}

// NextButton has already advanced Counter, so this is the new line's key.
std::string DialogueHandling::AfterNextLocalization() {
    return localizedLine(Counter);
}

// Counter must be a valid index into Text, which both callers check, and the line must already be
// localized, since the same string is shown and spoken.
void DialogueHandling::showLine() {
    engine::Text* text = TextObj ? TextObj->getComponent<engine::Text>() : nullptr;
    if (typeWriter) {
        typeWriter->ShowText(Text[size_t(Counter)], text);
    } else {
        // Without its typewriter the line still shows, whole.
        log().warning("briefing '{0}' has no typewriter; its lines show whole",
                      gameObject().path());
        if (text) text->text = Text[size_t(Counter)];
        // There is no reveal to wait for, so the next control appears at once.
        if (NextButtonObj) NextButtonObj->setActive(true);
    }
    StringForSpeaking();
}

// Has its own bounds check because it is also registered in reflect and can be called apart from
// showLine.
void DialogueHandling::StringForSpeaking() {
    if (Localize::currentLanguage.get() != "English") return;
    if (Counter < 0 || Counter >= int(Text.size())) return;
    if (auto* audio = engine().system<engine::AudioSystem>())
        audio->speech().speak(Text[size_t(Counter)]);
}

void DialogueHandling::OnAnimation() {
    play(ImageObj.get(), "ImageOn");
    play(HeadingObj.get(), "HeadingOn");
}

void DialogueHandling::OffAnimation() {
    play(ImageObj.get(), "ImageOff");
    play(NextButtonObj.get(), "NextOff");
    play(HeadingObj.get(), "HeadingOff");
}

void DialogueHandling::ChangeTexture() {
    if (!NextButtonObj) return;
    Localize* label = NextButtonObj->getComponentInChildren<Localize>(true);
    if (!label) {
        log().warning("briefing: the next control has no Localize to read \"{0}\"", kLastLineKey);
        return;
    }
    // The key is replaced before UpdateLocale so that the refresh uses the new one.
    label->localizationKey = kLastLineKey;
    label->UpdateLocale();
}

void DialogueHandling::Rotate() {
    if (sniperObj) sniperObj->transform().setLocalRotation(engine::Quat::identity());
}

void DialogueHandling::NextButton() {
    if (ended_) return;
    ++Counter;
    if (Counter < int(Text.size())) {
        timeControl().setTimeScale(1);
        timeControl().setFixedDeltaTime(kLineFixedStep);
        if (CameraObjPos)
            if (auto* cam = CameraObjPos->getComponent<CameraPositioningAccordingToDialogue>())
                cam->NextPosition();
        OffAnimation();
        invoke(kOnAnimation, kClipDelay);
        Text[size_t(Counter)] = AfterNextLocalization();
        showLine();
    } else {
        end();
    }
    // Tested after the increment, so a one-line briefing is not relabelled: its only press takes
    // Counter from 0 to 1, past index 0.
    if (Counter == int(Text.size()) - 1) invoke(kChangeTexture, kRelabelDelay);
    if (TouchControlCanvas) {
        TouchControlCanvas->setActive(false);
        TouchControlCanvas->setActive(true);
    }
}

// Switches input and visibility together through the raycaster and the group's alpha; the canvas
// object itself is not deactivated.
void DialogueHandling::setTouchControls(bool on) {
    if (!TouchControlCanvas) return;
    if (auto* ray = TouchControlCanvas->getComponentInChildren<engine::GraphicRaycaster>(true))
        ray->setEnabled(on);
    if (auto* group = TouchControlCanvas->getComponentInChildren<engine::CanvasGroup>(true))
        group->alpha = on ? 1.0f : 0.0f;
}

void DialogueHandling::end() {
    ended_ = true;
    if (auto* mission = killAllEnemies_EnemiesInstantiatingMission.get()) mission->setEnabled(true);
    if (SelectDifficulty) SelectDifficulty->setActive(true);
    if (DrivingControlCanvas) {
        if (auto* group = DrivingControlCanvas->getComponent<engine::CanvasGroup>()) {
            group->alpha = 1;
            group->interactable = true;
            group->blocksRaycasts = true;
        }
    }
    if (JeepLevelDialogueCamera) JeepLevelDialogueCamera->setActive(false);
    if (JeepLevelTurret) {
        if (engine::Component* aim = JeepLevelTurret->getComponent(kTurretRotation))
            aim->setEnabled(true);
        else
            log().warning("briefing: '{0}' has no {1}", JeepLevelTurret->name(), kTurretRotation);
    }
    if (JeepLevelBasicCamera)
        if (auto* cam = JeepLevelBasicCamera->getComponent<BasicCameraController>())
            cam->setEnabled(true);
    if (FPSPlayer* player = FPSPlayer::Instance.get()) player->crosshairEnabled = true;
    if (TutorialHandling* tutorial = TutorialHandling::Instance.get()) {
        if (tutorial->ParentTutorialObj) tutorial->ParentTutorialObj->setActive(true);
        tutorial->MoveTheJoystick = true;
    }
    // The briefing UI's root is two levels up, so this object goes inactive with it. The Rotate
    // call that restoreEntry schedules below still runs afterwards.
    engine::GameObject* parent = gameObject().parent();
    if (engine::GameObject* ui = parent ? parent->parent() : nullptr) ui->setActive(false);
    for (const auto& obj : ObjectWhichYouWantToDisable)
        if (obj) restoreEntry(*obj);
    // Stands outside the loop, so the touch controls return even when the hide list is empty.
    setTouchControls(true);
    TempGameManager::CutsceneOver = true;
}

}  // namespace game
