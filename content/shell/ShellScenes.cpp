#include "content/shell/ShellScenes.h"

#include "content/shell/ShellAudio.h"
#include "content/ui/UiBuilder.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "shell/ButtonScript.h"
#include "shell/CanvasPanelHandler.h"
#include "shell/DisableLoadingPanel.h"
#include "shell/FadeCanvas.h"
#include "shell/LoadingBar.h"
#include "shell/Loading_Dot_Animation.h"
#include "shell/MenuManager2.h"
#include "shell/RandomTextAtLoading.h"
#include "shell/SettingScript.h"
#include "shell/ShellNames.h"
#include "shell/SoundEffectsHelper.h"
#include "store/Button_Which_Show_Weapon_OneByOne.h"
#include "store/DogSelection.h"
#include "store/LevelButtonHandler.h"
#include "store/StoreNames.h"
#include "store/WeaponUpdate.h"

namespace content::shell {

using engine::GameObject;
using engine::Vec2;
using ui::UiBuilder;
namespace M = game::method;

namespace {

constexpr Vec2 kCentre{0.5f, 0.5f}, kTop{0.5f, 1}, kBottom{0.5f, 0};
constexpr Vec2 kButtonSize{320, 64};
constexpr float kPanelClipSeconds = 0.25f;  ///< the child panels' open and close clips

/// A camera that clears to the menu's dark green, with the scene's ears.
void menuCamera(engine::Scene& s) {
    GameObject& cam = s.create("Main Camera");
    cam.setTag(std::string(engine::Camera::kMainCameraTag));
    auto& c = cam.addComponent<engine::Camera>();
    c.clearFlags = engine::Camera::ClearFlags::SolidColor;
    c.backgroundColor = {0.05f, 0.08f, 0.06f, 1};
    cam.addComponent<engine::AudioListener>();
}

/// The open and close clips of a child panel: it grows in from the centre and shrinks away.
void panelClips(GameObject& panel) {
    auto scaleClip = [](const char* name, float from, float to) {
        auto clip = std::make_shared<engine::AnimationClip>(name, kPanelClipSeconds,
                                                            engine::WrapMode::Once);
        for (const char* axis : {"localScale.x", "localScale.y"})
            clip->addCurve("", axis, engine::Curve::easeInOut(0, from, kPanelClipSeconds, to));
        return clip;
    };
    auto& anim = panel.addComponent<engine::Animation>();
    anim.playAutomatically = false;
    anim.addClip(scaleClip(std::string(game::ButtonScript::kPanelOpenClip).c_str(), 0.6f, 1));
    anim.addClip(scaleClip(std::string(game::ButtonScript::kPanelCloseClip).c_str(), 1, 0.6f));
}

/// A panel's fader: designer values common to the menu chain.
game::FadeCanvas& fader(GameObject& panel, float speed, float hold) {
    auto& f = panel.addComponent<game::FadeCanvas>();
    f.Speed = speed;
    f.time = hold;
    panel.getComponent<engine::CanvasGroup>()->alpha = 0;
    return f;
}

GameObject& childPanel(UiBuilder& ui, const char* name, GameObject& parent, Vec2 size) {
    GameObject& p = ui.box(name, parent, kCentre, size);
    p.addComponent<engine::Image>().color = {0.08f, 0.11f, 0.09f, 1};  // opaque over the menu
    panelClips(p);
    p.setActive(false);
    return p;
}

void buildLoading(engine::Scene& s) {
    menuCamera(s);
    UiBuilder ui(s);
    GameObject& canvas = ui.canvas("Canvas");
    ui.label("LoadingText", canvas, kCentre, {600, 80}, {0, 0}, "LOADING", 40);
    s.create("Start").addComponent<game::Loading_Dot_Animation>();
}

struct Menu {
    game::CanvasPanelHandler* panels;
    game::ButtonScript* buttons;
    game::SettingScript* settings;
};

void buildLoadingPanel(UiBuilder& ui, GameObject& canvas, Menu& m, GameObject& mainMenu) {
    GameObject& p = ui.panel("LoadingPanel", canvas, {0.04f, 0.06f, 0.05f, 1});
    auto& f = fader(p, 1.5f, 0.5f);
    f.LoadingToMenu = true;
    f.MainMenu = &mainMenu;
    f.setEnabled(false);  // the language chooser switches it on once a language is set
    p.getComponent<engine::CanvasGroup>()->alpha = 1;
    ui.label("Title", p, kTop, {900, 120}, {0, -140}, "", 72, "KESTREL").color = ui::kAccent;

    GameObject& frame = ui.box("BarFrame", p, kBottom, {800, 28}, {0, 140});
    frame.addComponent<engine::Image>().color = {0.2f, 0.24f, 0.2f, 1};
    engine::Image& bar = ui.image("Bar", frame, kCentre, {792, 20}, {}, ui::kAccent);
    bar.type = engine::ImageType::Filled;
    bar.fillMethod = engine::FillMethod::Horizontal;
    auto& lb = bar.gameObject().addComponent<game::LoadingBar>();
    lb.loadingbar = &bar;
    lb.speed = 0.3f;

    engine::Text& hint = ui.label("Hint", p, kBottom, {1100, 50}, {0, 80}, "", 24, " ");
    hint.gameObject().addComponent<game::RandomTextAtLoading>();
    GameObject& textPanel =
        ui.label("TextPanel", p, kBottom, {600, 60}, {0, 200}, "LOADING", 32).gameObject();
    textPanel.setActive(false);

    // The first-run language chooser: shown until a language is chosen.
    GameObject& chooser = ui.panel("LocalizationPanel", p, {0.06f, 0.09f, 0.07f, 0.96f}, false);
    auto& menu = chooser.addComponent<game::MenuManager2>();
    menu.TextPanel = &textPanel;
    ui.label("Prompt", chooser, kTop, {900, 80}, {0, -80}, "SELECT_LANGUAGE", 40);
    struct Choice {
        const char* method;
        const char* label;
    };
    // Each language named in its own script, so a player can find theirs.
    const Choice choices[] = {
        {M::kSetEnglish, "English"}, {M::kSetArabic, "العربية"},      {M::kSetChinese, "中文"},
        {M::kSetFrench, "Français"}, {M::kSetGerman, "Deutsch"},      {M::kSetItalian, "Italiano"},
        {M::kSetJapanese, "日本語"}, {M::kSetBrazilian, "Português"}, {M::kSetRussian, "Русский"},
        {M::kSetSpanish, "Español"}, {M::kSetTurkish, "Türkçe"},
    };
    for (size_t i = 0; i < std::size(choices); ++i) {
        const float col = float(i % 3), row = float(i / 3);
        ui.button(choices[i].method, chooser, kCentre, {300, 72}, {(col - 1) * 340, 150 - row * 96},
                  "", &menu, choices[i].method, choices[i].label);
    }
    m.panels->LoadingPanel = &p;
    m.panels->LocalizationPanel = &chooser;
}

void buildMainMenu(UiBuilder& ui, GameObject& p, Menu& m, GameObject& levelSelection) {
    auto& f = fader(p, 2, 0);
    f.MenuToLevelSelection = true;
    f.LevelSelection = &levelSelection;
    ui.label("Title", p, kTop, {900, 120}, {0, -110}, "", 72, "KESTREL").color = ui::kAccent;
    struct Entry {
        const char* name;
        const char* key;
        engine::Component* target;
        const char* method;
    };
    const Entry entries[] = {
        {"PlayButton", "MENU_PLAY", m.panels, M::kPlayButton},
        {"SettingsButton", "MENU_SETTINGS", m.buttons, M::kSettingMenu},
        {"RateUsButton", "MENU_RATE", m.buttons, M::kRateUsMenu},
        {"StoreButton", "MENU_STORE", m.buttons, M::kVisitStorePanel},
        {"LanguageButton", "MENU_LANGUAGE", m.buttons, M::kMainMenuBackButton},
        {"QuitButton", "MENU_QUIT", m.buttons, M::kQuit},
    };
    for (size_t i = 0; i < std::size(entries); ++i)
        ui.button(entries[i].name, p, kCentre, kButtonSize, {0, 150 - float(i) * 80},
                  entries[i].key, entries[i].target, entries[i].method);

    // Settings: difficulty, graphics, sound, music and the fire-button mode.
    GameObject& set = childPanel(ui, "SettingPanel", p, {1000, 600});
    ui.label("Heading", set, kTop, {600, 60}, {0, -45}, "SETTINGS_TITLE", 40);
    ui.label("DifficultyHeading", set, kTop, {300, 40}, {-300, -110}, "DIFFICULTY", 28);
    ui.label("GraphicsHeading", set, kTop, {300, 40}, {300, -110}, "GRAPHICS", 28);
    const char* levels[][3] = {{"EasyButton", "EASY", M::kEasy_Setting},
                               {"MediumButton", "MEDIUM", M::kMedium_Setting},
                               {"HardButton", "HARD", M::kHard_Setting}};
    const char* qualities[][3] = {{"NormalButton", "NORMAL", M::kNormal_Setting},
                                  {"HighButton", "HIGH", M::kHigh_Setting},
                                  {"UltraButton", "ULTRA", M::kUltra_Setting}};
    engine::Ref<GameObject>* levelFields[] = {&m.buttons->EasyButton, &m.buttons->MediumButton,
                                              &m.buttons->HardButton};
    engine::Ref<GameObject>* qualityFields[] = {&m.buttons->NormalButton, &m.buttons->HighButton,
                                                &m.buttons->UltraButton};
    for (int i = 0; i < 3; ++i) {
        const Vec2 size{240, 56};
        *levelFields[i] = &ui.button(levels[i][0], set, kTop, size, {-300, -170 - 70.0f * i},
                                     levels[i][1], m.buttons, levels[i][2])
                               .gameObject();
        *qualityFields[i] = &ui.button(qualities[i][0], set, kTop, size, {300, -170 - 70.0f * i},
                                       qualities[i][1], m.buttons, qualities[i][2])
                                 .gameObject();
    }
    m.buttons->SoundToggleObj = &ui.toggle("SoundToggle", set, kBottom, {-280, 150}, "SOUND",
                                           m.buttons, M::kSoundToggleButton);
    m.buttons->MusicToggleObj = &ui.toggle("MusicToggle", set, kBottom, {160, 150}, "MUSIC",
                                           m.buttons, M::kMusicToggleButton);
    ui.toggle("FireButtonToggle", set, kBottom, {-60, 90}, "FIRE_BUTTON", m.settings,
              M::kTwoShootFunc)
        .setIsOnWithoutNotify(false);
    ui.button("CloseSettings", set, kBottom, {240, 56}, {0, 40}, "CLOSE", m.buttons,
              M::kSettingButton);
    m.buttons->SettingPanel = &set;

    GameObject& quit = childPanel(ui, "QuitPanel", p, {700, 320});
    ui.label("Question", quit, kTop, {640, 140}, {0, -90}, "QUIT_TITLE", 34);
    ui.button("QuitYes", quit, kBottom, {220, 64}, {-130, 60}, "YES", m.buttons, M::kQuit_Yes);
    ui.button("QuitNo", quit, kBottom, {220, 64}, {130, 60}, "NO", m.buttons, M::kQuit_No);
    m.buttons->QuitPanel = &quit;

    GameObject& rate = childPanel(ui, "RateUsPanel", p, {700, 320});
    ui.label("Question", rate, kTop, {640, 140}, {0, -90}, "RATE_TITLE", 34);
    ui.button("RateNow", rate, kBottom, {260, 64}, {-150, 60}, "RATE_NOW", m.buttons,
              M::kRateUsButton);
    ui.button("RateLater", rate, kBottom, {260, 64}, {150, 60}, "LATER", m.buttons, M::kNo_RateUs);
    m.buttons->RateUsPanel = &rate;

    GameObject& store = childPanel(ui, "StorePanel", p, {700, 320});
    ui.label("Question", store, kTop, {640, 140}, {0, -90}, "STORE_TITLE", 34);
    ui.button("Visit", store, kBottom, {220, 64}, {-130, 60}, "VISIT", m.buttons,
              M::kYes_VisitStore);
    ui.button("StoreClose", store, kBottom, {220, 64}, {130, 60}, "CLOSE", m.buttons,
              M::kNo_VisitStore);
    m.buttons->StorePanel = &store;
}

/// The panels that subsystem 5 fills: a heading, a confirmation and a way back, enough to
/// carry the menu chain from the stage screen to the level-loading panel.
void buildChain(UiBuilder& ui, GameObject& canvas, Menu& m, GameObject& levelSelection,
                GameObject& mainMenu) {
    GameObject& loadingLevel = ui.panel(std::string(game::object::kLoadingLevelSelection), canvas,
                                        {0.04f, 0.06f, 0.05f, 1});
    GameObject& dogs = ui.panel("DogSelection", canvas);
    GameObject& weapons = ui.panel("WeaponSelection", canvas);

    auto& lf = fader(levelSelection, 2, 0);
    lf.LevelSelectionToWeaponSelection = true;
    lf.WeaponSelection = &weapons;
    ui.label("Heading", levelSelection, kTop, {800, 80}, {0, -80}, "SELECT_STAGE", 44);
    auto& stages = levelSelection.addComponent<game::LevelButtonHandler>();
    ui.button("SelectButton", levelSelection, kCentre, kButtonSize, {0, 0}, "", &stages,
              M::kCityLevel_1, "1");
    ui.button("BackButton", levelSelection, kBottom, {240, 64}, {-400, 60}, "BACK", m.panels,
              M::kLevelSelection_Back);

    auto& wf = fader(weapons, 2, 0);
    wf.WeaponSelectionToDogSelection = true;
    wf.DogSelection = &dogs;
    ui.label("Heading", weapons, kTop, {800, 80}, {0, -80}, "SELECT_WEAPON", 44);
    GameObject& primary = ui.panel("PrimaryWeapon", weapons, {0, 0, 0, 0}, false);
    GameObject& secondary = ui.panel("SecondaryWeapon", weapons, {0, 0, 0, 0}, false);
    secondary.setActive(false);
    auto& shop = weapons.addComponent<game::Button_Which_Show_Weapon_OneByOne>();
    ui.button("NextButton", primary, kCentre, kButtonSize, {0, 0}, "NEXT", &shop,
              M::kLoadLevelFunc);
    ui.button("BackButton", weapons, kBottom, {240, 64}, {-400, 60}, "BACK", m.panels,
              M::kWeaponSelection_Back);
    auto& upgrades = weapons.addComponent<game::WeaponUpdate>();

    auto& df = fader(dogs, 2, 0);
    df.DogSelectionToLoading = true;
    df.LoadingLevel = &loadingLevel;
    ui.label("Heading", dogs, kTop, {800, 80}, {0, -80}, "SELECT_DOG", 44);
    auto& dogScreen = dogs.addComponent<game::DogSelection>();
    ui.button("SelectButton", dogs, kCentre, kButtonSize, {0, 0}, "NEXT", &dogScreen,
              M::kSelectButton);

    auto& loadf = fader(loadingLevel, 1, 2);
    loadf.LoadingToLevel = true;
    ui.label("Heading", loadingLevel, kCentre, {900, 80}, {0, 0}, "LOADING_LEVEL", 40);

    for (GameObject* g : {&loadingLevel, &dogs, &weapons})
        g->setActive(false);
    m.panels->LevelSelection = &levelSelection;
    m.panels->WeaponSelection = &weapons;
    m.panels->DogSelection = &dogs;
    m.panels->PrimaryWeapon = &primary;
    m.panels->SecondaryWeapon = &secondary;
    m.panels->weaponUpdate = &upgrades;
    m.panels->MainMenuPanel = &mainMenu;
}

void buildMainMenuScene(engine::Scene& s) {
    menuCamera(s);
    GameObject& sound = s.create("SoundEffects");
    auto& source = sound.addComponent<engine::AudioSource>();
    source.playOnAwake = false;
    auto& fx = sound.addComponent<game::SoundEffectsHelper>();
    fx.audioSource = &source;
    fillSoundEffects(fx, s.engine().resources());

    GameObject& music = s.create("Music");
    auto& track = music.addComponent<engine::AudioSource>();
    track.clip = menuMusic(s.engine().resources());
    track.loop = true;
    track.volume = 0.5f;

    UiBuilder ui(s);
    GameObject& canvas = ui.canvas(std::string(game::object::kCanvas));
    Menu m{&canvas.addComponent<game::CanvasPanelHandler>(),
           &canvas.addComponent<game::ButtonScript>(), &canvas.addComponent<game::SettingScript>()};
    m.buttons->MusicObjs = {&music};

    // Built bottom to top: later panels draw over earlier ones.
    GameObject& mainMenu = ui.panel("MainMenuPanel", canvas);
    GameObject& levelSelection = ui.panel("LevelSelection", canvas);
    buildChain(ui, canvas, m, levelSelection, mainMenu);
    buildMainMenu(ui, mainMenu, m, levelSelection);
    buildLoadingPanel(ui, canvas, m, mainMenu);
    GameObject& closer = s.create("LoadingCloser", m.panels->LoadingPanel.get());
    closer.addComponent<game::DisableLoadingPanel>().MainMenu = &mainMenu;
}

}  // namespace

void registerScenes(engine::SceneRegistry& registry) {
    registry.add(std::string(game::scene::kLoading), buildLoading);
    registry.add(std::string(game::scene::kMainMenu), buildMainMenuScene);
}

}  // namespace content::shell
