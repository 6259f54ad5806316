/*
 * Builds the loading and main-menu scenes in code and registers them by name. The menu is one
 * canvas of full-screen panels, chained by FadeCanvas components: loading panel, main menu, stage,
 * weapon and dog selection, level loading. A panel's fader gets a flag that picks its step and, up
 * to the last one, the panel that follows. The Menu struct carries the three handler components
 * through the builders, which point buttons at their methods and store finished panels in their
 * fields. Building order matters twice: later panels draw over earlier ones, and a panel must
 * exist before it is linked.
 */
#include "content/shell/ShellScenes.h"

#include "content/ads/AdsScenes.h"
#include "content/shell/DogScreen.h"
#include "content/shell/ShellAudio.h"
#include "content/shell/StageScreen.h"
#include "content/shell/WeaponScreen.h"
#include "content/ui/UiBuilder.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "missions/ScorePoints.h"
#include "shell/ButtonScript.h"
#include "shell/CanvasPanelHandler.h"
#include "shell/DisableLoadingPanel.h"
#include "shell/FadeCanvas.h"
#include "shell/LoadingBar.h"
#include "shell/Loading_Dot_Animation.h"
#include "shell/MenuManager2.h"
#include "shell/PrefKeys.h"
#include "shell/RandomTextAtLoading.h"
#include "shell/SettingScript.h"
#include "shell/ShellNames.h"
#include "shell/SoundEffectsHelper.h"
#include "store/DogSelection.h"
#include "store/LevelButtonHandler.h"
#include "store/StoreNames.h"

namespace content::shell {

using engine::GameObject;
using engine::Vec2;
using ui::Call;
using ui::kBottom;
using ui::kCentre;
using ui::kTop;
using ui::UiBuilder;
namespace M = game::method;

namespace {

constexpr Vec2 kButtonSize{320, 64};
constexpr Vec2 kDialogueSize{700, 320};
constexpr float kPanelClipSeconds = 0.25f;  ///< the child panels' open and close clips
constexpr int kStagePanel = 4;              ///< "PanelNumber" of the stage screen
constexpr engine::Color kLoadingBack{0.04f, 0.06f, 0.05f, 1};

/// A camera that clears to the menu's dark green, with the scene's ears.
GameObject& menuCamera(engine::Scene& s) {
    GameObject& cam = s.create("Main Camera");
    cam.setTag(std::string(engine::Camera::kMainCameraTag));
    auto& c = cam.addComponent<engine::Camera>();
    c.clearFlags = engine::Camera::ClearFlags::SolidColor;
    c.backgroundColor = {0.05f, 0.08f, 0.06f, 1};
    cam.addComponent<engine::AudioListener>();
    return cam;
}

/// The open and close clips of a child panel: it grows in from the centre and shrinks away.
void panelClips(GameObject& panel) {
    auto scaleClip = [](const char* name, float from, float to) {
        auto clip = std::make_shared<engine::AnimationClip>(name, kPanelClipSeconds,
                                                            engine::WrapMode::Once);
        // Both axes follow the same curve, so the panel keeps its proportions while it grows from
        // 0.6 to full size or shrinks back.
        for (const char* axis : {"localScale.x", "localScale.y"})
            clip->addCurve("", axis, engine::Curve::easeInOut(0, from, kPanelClipSeconds, to));
        return clip;
    };
    auto& anim = panel.addComponent<engine::Animation>();
    anim.playAutomatically = false;
    // The temporary string lives until the end of the statement, so the pointer from c_str() stays
    // valid for the whole of scaleClip.
    anim.addClip(scaleClip(std::string(game::ButtonScript::kPanelOpenClip).c_str(), 0.6f, 1));
    anim.addClip(scaleClip(std::string(game::ButtonScript::kPanelCloseClip).c_str(), 1, 0.6f));
}

/// A panel's fader: designer values common to the menu chain.
game::FadeCanvas& fader(GameObject& panel, float speed, float hold) {
    auto& f = panel.addComponent<game::FadeCanvas>();
    f.Speed = speed;
    f.time = hold;
    // The panel must have a CanvasGroup by now, as the pointer is used unchecked. It starts
    // transparent; a panel that has to be seen at once sets alpha back to 1 afterwards, as the
    // loading panel does.
    panel.getComponent<engine::CanvasGroup>()->alpha = 0;
    return f;
}

// The panel comes back hidden, with its clips in place but not playing. The caller fills it and
// stores it in the ButtonScript field that stands for it.
GameObject& childPanel(UiBuilder& ui, const char* name, GameObject& parent, Vec2 size) {
    GameObject& p = ui.box(name, parent, {.size = size});
    p.addComponent<engine::Image>().color = {0.08f, 0.11f, 0.09f, 1};  // opaque over the menu
    panelClips(p);
    p.setActive(false);
    return p;
}

/// The game's name, large, near the top of a full-screen panel.
void title(UiBuilder& ui, GameObject& panel, float y) {
    ui.label("Title", panel, {.anchor = kTop, .size = {900, 120}, .pos = {0, y}},
             {.text = "KESTREL", .fontSize = 72, .color = ui::kAccent});
}

/// A menu-chain screen's heading.
void heading(UiBuilder& ui, GameObject& panel, std::string_view key) {
    ui.label("Heading", panel, {.anchor = kTop, .size = {800, 80}, .pos = {0, -80}},
             {.key = key, .fontSize = 44});
}

/// A menu-chain screen's way back, bottom left.
void backButton(UiBuilder& ui, GameObject& panel, const Call& call) {
    ui.button("BackButton", panel, {.anchor = kBottom, .size = {240, 64}, .pos = {-400, 60}},
              {.key = "BACK"}, call);
}

void buildLoading(engine::Scene& s) {
    menuCamera(s);
    UiBuilder ui(s);
    GameObject& canvas = ui.canvas("Canvas");
    ui.label("LoadingText", canvas, {.size = {600, 80}}, {.key = "LOADING", .fontSize = 40});
    s.create("Start").addComponent<game::Loading_Dot_Animation>();
    ads::buildFacade(s);  // survives the scene: the ads and analytics live from here on
}

// Borrowed pointers to components on the canvas; the struct lives only while the scene is being
// built. camera starts null and must be set before the dog screen is built, which dereferences it.
struct Menu {
    game::CanvasPanelHandler* panels;
    game::ButtonScript* buttons;
    game::SettingScript* settings;
    GameObject* camera = nullptr;  ///< the dog screen glides it between the cages
};

void loadingBar(UiBuilder& ui, GameObject& p) {
    engine::Image& frame =
        ui.image("BarFrame", p, {.anchor = kBottom, .size = {800, 28}, .pos = {0, 140}},
                 {0.2f, 0.24f, 0.2f, 1});
    // The bar is a child of the frame and 8 smaller both ways, which leaves a rim of 4. Being a
    // horizontally filled image, it can show progress by how much of it is drawn, without a change
    // of size.
    engine::Image& bar = ui.image("Bar", frame.gameObject(), {.size = {792, 20}}, ui::kAccent);
    bar.type = engine::ImageType::Filled;
    bar.fillMethod = engine::FillMethod::Horizontal;
    auto& lb = bar.gameObject().addComponent<game::LoadingBar>();
    lb.loadingbar = &bar;
    lb.speed = 0.3f;
}

/// The first-run language chooser: shown until a language is chosen.
GameObject& languageChooser(UiBuilder& ui, GameObject& p, GameObject& textPanel) {
    GameObject& chooser = ui.panel("LocalizationPanel", p, {0.06f, 0.09f, 0.07f, 0.96f}, false);
    auto& menu = chooser.addComponent<game::MenuManager2>();
    menu.TextPanel = &textPanel;
    ui.label("Prompt", chooser, {.anchor = kTop, .size = {900, 80}, .pos = {0, -80}},
             {.key = "SELECT_LANGUAGE", .fontSize = 40});
    // method serves twice: as the button's object name and as the method called on MenuManager2.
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
    // Fills a grid of three columns row by row. Entry 4, Deutsch, gets column 1 and row 1 and so x
    // 0, y 54; the last, entry 10, gets column 1 and row 3 and so y -138.
    for (size_t i = 0; i < std::size(choices); ++i) {
        const float col = float(i % 3), row = float(i / 3);
        ui.button(choices[i].method, chooser,
                  {.size = {300, 72}, .pos = {(col - 1) * 340, 150 - row * 96}},
                  {.text = choices[i].label}, {&menu, choices[i].method});
    }
    return chooser;
}

void buildLoadingPanel(UiBuilder& ui, GameObject& canvas, Menu& m, GameObject& mainMenu) {
    GameObject& p = ui.panel("LoadingPanel", canvas, kLoadingBack);
    auto& f = fader(p, 1.5f, 0.5f);
    f.LoadingToMenu = true;
    f.MainMenu = &mainMenu;
    f.setEnabled(false);  // the language chooser switches it on once a language is set
    // fader() has just made the panel transparent, but this one lies on top when the scene opens
    // and has to be seen, so it is made opaque again. The line must stay after that call.
    p.getComponent<engine::CanvasGroup>()->alpha = 1;
    title(ui, p, -140);
    loadingBar(ui, p);

    engine::Text& hint =
        ui.label("Hint", p, {.anchor = kBottom, .size = {1100, 50}, .pos = {0, 80}},
                 {.text = " ", .fontSize = 24});
    hint.gameObject().addComponent<game::RandomTextAtLoading>();
    // Built before the chooser, because languageChooser hands it to MenuManager2 as its TextPanel.
    // It is hidden below, so the scene opens without it.
    GameObject& textPanel =
        ui.label("TextPanel", p, {.anchor = kBottom, .size = {600, 60}, .pos = {0, 200}},
                 {.key = "LOADING", .fontSize = 32})
            .gameObject();
    textPanel.setActive(false);

    // buildMainMenuScene reads LoadingPanel back after this call to hang the closer under it, so
    // it has to be set here.
    m.panels->LoadingPanel = &p;
    m.panels->LocalizationPanel = &languageChooser(ui, p, textPanel);
}

void mainMenuButtons(UiBuilder& ui, GameObject& p, Menu& m) {
    struct Entry {
        const char* name;
        const char* key;
        engine::Component* target;
        const char* method;
    };
    // The target differs by row: Play calls the CanvasPanelHandler, the other five the
    // ButtonScript. A method name has to belong to the target beside it.
    const Entry entries[] = {
        {"PlayButton", "MENU_PLAY", m.panels, M::kPlayButton},
        {"SettingsButton", "MENU_SETTINGS", m.buttons, M::kSettingMenu},
        {"RateUsButton", "MENU_RATE", m.buttons, M::kRateUsMenu},
        {"StoreButton", "MENU_STORE", m.buttons, M::kVisitStorePanel},
        {"LanguageButton", "MENU_LANGUAGE", m.buttons, M::kMainMenuBackButton},
        {"QuitButton", "MENU_QUIT", m.buttons, M::kQuit},
    };
    // Steps down by 80 from y 150, so the six entries end at y -250.
    for (size_t i = 0; i < std::size(entries); ++i)
        ui.button(entries[i].name, p, {.size = kButtonSize, .pos = {0, 150 - float(i) * 80}},
                  {.key = entries[i].key}, {entries[i].target, entries[i].method});
}

/// Settings: difficulty, graphics, sound, music and the fire-button mode.
void settingsPanel(UiBuilder& ui, GameObject& p, Menu& m) {
    GameObject& set = childPanel(ui, "SettingPanel", p, {1000, 600});
    ui.label("Heading", set, {.anchor = kTop, .size = {600, 60}, .pos = {0, -45}},
             {.key = "SETTINGS_TITLE", .fontSize = 40});
    ui.label("DifficultyHeading", set, {.anchor = kTop, .size = {300, 40}, .pos = {-300, -110}},
             {.key = "DIFFICULTY"});
    ui.label("GraphicsHeading", set, {.anchor = kTop, .size = {300, 40}, .pos = {300, -110}},
             {.key = "GRAPHICS"});
    // Two columns of three choices; each button is also the field that shows the choice.
    struct Choice {
        const char* name;
        const char* key;
        const char* method;
        // A pointer to member, so that the loop can write the button into the right ButtonScript
        // field without a case for each choice.
        engine::Ref<GameObject> game::ButtonScript::*field;
        float x;
        int row;
    };
    // x gives the column under its heading and row the height: difficulty runs down the left at
    // -300, graphics down the right at 300. The rows sit at y -170, -240 and -310 from the top.
    const Choice choices[] = {
        {"EasyButton", "EASY", M::kEasy_Setting, &game::ButtonScript::EasyButton, -300, 0},
        {"NormalButton", "NORMAL", M::kNormal_Setting, &game::ButtonScript::NormalButton, 300, 0},
        {"MediumButton", "MEDIUM", M::kMedium_Setting, &game::ButtonScript::MediumButton, -300, 1},
        {"HighButton", "HIGH", M::kHigh_Setting, &game::ButtonScript::HighButton, 300, 1},
        {"HardButton", "HARD", M::kHard_Setting, &game::ButtonScript::HardButton, -300, 2},
        {"UltraButton", "ULTRA", M::kUltra_Setting, &game::ButtonScript::UltraButton, 300, 2},
    };
    for (const Choice& c : choices)
        m.buttons->*c.field =
            &ui.button(c.name, set,
                       {.anchor = kTop, .size = {240, 56}, .pos = {c.x, -170 - 70.0f * c.row}},
                       {.key = c.key}, {m.buttons, c.method})
                 .gameObject();
    m.buttons->SoundToggleObj = &ui.toggle(
        "SoundToggle", set, {.anchor = kBottom, .size = ui::kToggleSize, .pos = {-280, 150}},
        "SOUND", {m.buttons, M::kSoundToggleButton});
    m.buttons->MusicToggleObj = &ui.toggle(
        "MusicToggle", set, {.anchor = kBottom, .size = ui::kToggleSize, .pos = {160, 150}},
        "MUSIC", {m.buttons, M::kMusicToggleButton});
    // This toggle starts off. Setting that without a notification keeps kTwoShootFunc from being
    // called while the scene is still being built.
    ui.toggle("FireButtonToggle", set,
              {.anchor = kBottom, .size = ui::kToggleSize, .pos = {-60, 90}}, "FIRE_BUTTON",
              {m.settings, M::kTwoShootFunc})
        .setIsOnWithoutNotify(false);
    ui.button("CloseSettings", set, {.anchor = kBottom, .size = {240, 56}, .pos = {0, 40}},
              {.key = "CLOSE"}, {m.buttons, M::kSettingButton});
    m.buttons->SettingPanel = &set;
}

/// The main menu's yes/no dialogues: quit, rate us and visit the store.
void dialogues(UiBuilder& ui, GameObject& p, Menu& m) {
    // A row ties together the panel, the ButtonScript field that will hold it and its question.
    // The answers name ButtonScript methods, so a new dialogue needs a row here and a field and
    // two methods there.
    struct Dialogue {
        const char* panel;
        engine::Ref<GameObject> game::ButtonScript::*field;
        ui::Question question;
    };
    const Dialogue dialogues[] = {
        {"QuitPanel",
         &game::ButtonScript::QuitPanel,
         {.key = "QUIT_TITLE",
          .yes = {"QuitYes", "YES", {m.buttons, M::kQuit_Yes}},
          .no = {"QuitNo", "NO", {m.buttons, M::kQuit_No}}}},
        {"RateUsPanel",
         &game::ButtonScript::RateUsPanel,
         {.key = "RATE_TITLE",
          .yes = {"RateNow", "RATE_NOW", {m.buttons, M::kRateUsButton}},
          .no = {"RateLater", "LATER", {m.buttons, M::kNo_RateUs}},
          .answerSize = {260, 64}}},
        {"StorePanel",
         &game::ButtonScript::StorePanel,
         {.key = "STORE_TITLE",
          .yes = {"Visit", "VISIT", {m.buttons, M::kYes_VisitStore}},
          .no = {"StoreClose", "CLOSE", {m.buttons, M::kNo_VisitStore}}}},
    };
    for (const Dialogue& d : dialogues) {
        GameObject& panel = childPanel(ui, d.panel, p, kDialogueSize);
        ui.yesNo(panel, d.question);
        m.buttons->*d.field = &panel;
    }
}

/// A balance read-out at the top right of a menu panel.
engine::Text& pointsReadOut(UiBuilder& ui, GameObject& panel, const char* name) {
    // Only the number's text is returned, and the caller hands it to ScorePoints; the box and the
    // caption stay as built.
    GameObject& box = ui.box(std::string(name) + " Box", panel,
                             {.anchor = ui::kTopRight, .size = {260, 56}, .pos = {-150, -50}});
    ui.label("PointsLabel", box, {.anchor = ui::kLeft, .size = {110, 50}, .pos = {60, 0}},
             {.text = "POINTS", .fontSize = 22});
    return ui.label(name, box, {.anchor = ui::kRight, .size = {140, 50}, .pos = {-75, 0}},
                    {.text = "0", .fontSize = 30, .color = ui::kAccent});
}

void buildMainMenu(UiBuilder& ui, GameObject& p, Menu& m, GameObject& levelSelection) {
    // The flag tells the shared FadeCanvas class which step of the chain it performs; the matching
    // pointer names the panel to show next.
    auto& f = fader(p, 2, 0);
    f.MenuToLevelSelection = true;
    f.LevelSelection = &levelSelection;
    title(ui, p, -110);
    mainMenuButtons(ui, p, m);
    settingsPanel(ui, p, m);
    dialogues(ui, p, m);
}

void stageScreen(UiBuilder& ui, GameObject& levelSelection, Menu& m, GameObject& weapons) {
    auto& f = fader(levelSelection, 2, 0);
    f.LevelSelectionToWeaponSelection = true;
    f.WeaponSelection = &weapons;
    heading(ui, levelSelection, "SELECT_STAGE");
    buildStageScreen(ui, levelSelection);
    backButton(ui, levelSelection, {m.panels, M::kLevelSelection_Back});
}

void weaponScreen(UiBuilder& ui, GameObject& weapons, Menu& m, GameObject& dogs) {
    auto& f = fader(weapons, 2, 0);
    f.WeaponSelectionToDogSelection = true;
    f.DogSelection = &dogs;
    heading(ui, weapons, "SELECT_WEAPON");
    backButton(ui, weapons, {m.panels, M::kWeaponSelection_Back});
    buildWeaponScreen(ui, weapons, *m.panels);
}

void dogScreen(UiBuilder& ui, GameObject& dogs, Menu& m, GameObject& loadingLevel) {
    auto& f = fader(dogs, 2, 0);
    f.DogSelectionToLoading = true;
    f.LoadingLevel = &loadingLevel;
    heading(ui, dogs, "SELECT_DOG");
    buildDogScreen(ui, dogs, *m.camera);
}

void levelLoadingScreen(UiBuilder& ui, GameObject& loadingLevel) {
    // The chain of panels ends here: the flag is set but no next panel, since what follows is a
    // level.
    auto& f = fader(loadingLevel, 1, 2);
    f.LoadingToLevel = true;
    ui.label("Heading", loadingLevel, {.size = {900, 80}},
             {.key = "LOADING_LEVEL", .fontSize = 40});
}

/// The panels that subsystem 5 fills: a heading, a confirmation and a way back, enough to
/// carry the menu chain from the stage screen to the level-loading panel.
void buildChain(UiBuilder& ui, GameObject& canvas, Menu& m, GameObject& levelSelection,
                GameObject& mainMenu) {
    // Panels are made from the end of the chain backwards, and before the screens are filled, so
    // that a screen's successor exists when its fader is linked. This also draws the weapon screen
    // over the dog screen, and that over the loading panel.
    GameObject& loadingLevel =
        ui.panel(std::string(game::object::kLoadingLevelSelection), canvas, kLoadingBack);
    GameObject& dogs = ui.panel("DogSelection", canvas, {0, 0, 0, 0});  // the cages show through
    GameObject& weapons = ui.panel("WeaponSelection", canvas);
    stageScreen(ui, levelSelection, m, weapons);
    weaponScreen(ui, weapons, m, dogs);
    dogScreen(ui, dogs, m, loadingLevel);
    levelLoadingScreen(ui, loadingLevel);

    // Hidden only after they are built. The stage screen and the main menu are not in the list and
    // stay active here.
    for (GameObject* g : {&loadingLevel, &dogs, &weapons})
        g->setActive(false);
    m.panels->LevelSelection = &levelSelection;
    m.panels->WeaponSelection = &weapons;
    m.panels->DogSelection = &dogs;
    m.panels->MainMenuPanel = &mainMenu;
}

void buildMainMenuScene(engine::Scene& s) {
    GameObject& camera = menuCamera(s);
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
    // Brace initialisation runs from left to right, so the components are added in the order of
    // Menu's fields; camera stays null until it is set below, ahead of buildChain.
    Menu m{&canvas.addComponent<game::CanvasPanelHandler>(),
           &canvas.addComponent<game::ButtonScript>(), &canvas.addComponent<game::SettingScript>()};
    m.buttons->MusicObjs = {&music};
    m.camera = &camera;

    // Built bottom to top: later panels draw over earlier ones.
    GameObject& mainMenu = ui.panel("MainMenuPanel", canvas);
    GameObject& levelSelection = ui.panel("LevelSelection", canvas);
    // The one score singleton of the menu: its read-outs here and the shop's.
    auto& score = canvas.addComponent<game::ScorePoints>();
    score.MainMenuPointText = &pointsReadOut(ui, mainMenu, "MainMenuPointText");
    score.LevelSelectionPointText = &pointsReadOut(ui, levelSelection, "LevelSelectionPointText");
    // buildChain adds its panels after the two made above, so they draw over them, and the loading
    // panel, built last, covers the whole menu.
    buildChain(ui, canvas, m, levelSelection, mainMenu);
    buildMainMenu(ui, mainMenu, m, levelSelection);
    buildLoadingPanel(ui, canvas, m, mainMenu);
    // The closer sits under the loading panel, taken from the field that buildLoadingPanel has
    // just set; before that call the reference would be empty.
    GameObject& closer = s.create("LoadingCloser", m.panels->LoadingPanel.get());
    closer.addComponent<game::DisableLoadingPanel>().MainMenu = &mainMenu;
    ads::buildMenuServices(s);
}

}  // namespace

void registerScenes(engine::SceneRegistry& registry) {
    registry.add(std::string(game::scene::kLoading), buildLoading);
    registry.add(std::string(game::scene::kMainMenu), buildMainMenuScene);
    // The missions' stage button: the menu opened on its stage screen, with the chain behind.
    registry.add(std::string(game::scene::kLevelSelection), [](engine::Scene& s) {
        // Written before the menu is built, so code that reads the panel number while the scene
        // comes up finds 4, the stage screen. The scene itself is the normal main menu.
        s.engine().prefs().setInt(game::pref::kPanelNumber, kStagePanel);
        buildMainMenuScene(s);
    });
}

}  // namespace content::shell
