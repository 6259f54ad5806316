// The UI module: lays out every canvas over the screen, draws them over the 3D view in sort
// and hierarchy order, hit-tests touches and the mouse through canvas groups (top-most
// first), drives the touch controls and the desktop bindings into engine Input, presses
// elements for scripted taps, and lists the UI texts in dumps.
//
// In the frame: frameStart lays out, plays this frame's pointer events and writes Input;
// the renderer's overlay pass (after the 3D view) asks it to draw. Without a Window the
// screen is 1280 x 720 and only scripted taps and injected events drive it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/System.h"
#include "engine/core/math/Vec.h"
#include "engine/render/Window.h"
#include "engine/ui/InputBindings.h"
#include "engine/ui/InputFeed.h"
#include "engine/ui/Rect.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class Camera;
class Canvas;
class CanvasGroup;
class Component;
class DrawList2D;
class Engine;
class Font;
class GameObject;
class Graphic;
class Gui;
class Marker;
class RectTransform;
class Selectable;
class TextMesh;
class WorldDrawList;

class UiSystem : public System {
public:
    static constexpr Vec2 kHeadlessScreen{1280, 720};  ///< pixels, without a Window
    static constexpr int64_t kTapPointer = -1;         ///< pointer id of scripted taps

    explicit UiSystem(Engine& engine);
    ~UiSystem() override;

    // System hooks.
    void frameStart() override;
    void dump(Dump& d) override;
    /// Presses the element whose object has this name, or the button or toggle bound to the
    /// operation "Class.Method", by a press and release at its centre through the same path
    /// as a touch. Returns true when some UI element answers to the target, pressed or not:
    /// a covered or non-interactable element is refused with a log line saying why, and the
    /// engine must not press it another way.
    bool tap(std::string_view target) override;

    // Screen and layout.
    /// The window's size, or the headless size.
    Vec2 screenSize() const;
    void setHeadlessScreenSize(Vec2 size) { headlessScreen_ = size; }
    /// Lays out every enabled canvas for the current screen (the frame does it first thing).
    void layout();
    /// Lays out again and adds every canvas and the immediate-mode pass to `out`.
    void draw(DrawList2D& out, Vec2 screenSize);

    /// Draw by hand this frame: `fn` runs in this frame's draw, after the canvases.
    void gui(std::function<void(Gui&)> fn);

    // Pointers.
    /// Plays one pointer event now (the frame plays the window's; tests inject their own).
    void pointerEvent(const PointerEvent& e);
    /// What a pointer at `p` would press: the control (or null when the top-most hit has
    /// none, or nothing is hit) and whether the UI took the point at all.
    struct Hit {
        GameObject* object = nullptr;   ///< the graphic hit
        Selectable* control = nullptr;  ///< its nearest control, if any
        bool blocked = false;           ///< the UI took the point (no world press)
    };
    Hit hitTest(Vec2 p, bool mouse = false);

    // Services for UI components.
    Font& defaultFont();
    void setDefaultFont(std::shared_ptr<Font> font) { defaultFont_ = std::move(font); }
    TextLayout& textLayout() { return textLayout_; }
    InputBindings& bindings() { return bindings_; }
    /// The canvas (enabled or not) on the first active object with this name; null when none.
    Canvas* findCanvas(std::string_view objectName) const;

    void addCanvas(Canvas& c);
    void removeCanvas(Canvas& c);
    void addControl(Selectable& s);
    void removeControl(Selectable& s);
    void addMarker(Marker& m);
    void removeMarker(Marker& m);
    const std::vector<Ref<Marker>>& markers() const { return markers_; }
    void addTextMesh(TextMesh& t);
    void removeTextMesh(TextMesh& t);
    /// Adds every enabled 3D text for `camera` (the renderer's world pass calls it).
    void drawWorld(WorldDrawList& out, const Camera& camera);
    /// Sets a named button in Input at once and remembers it, so that the frame's write of
    /// the touch controls does not undo it.
    void setButtonNow(const std::string& name, bool down);

private:
    struct Node {
        GameObject* object;
        Canvas* canvas;       ///< the root canvas it belongs to
        Rect rect;            ///< pixels
        float alpha;          ///< canvas groups multiplied
        float scale;          ///< pixels per canvas unit
        bool interactable;    ///< canvas groups ANDed
        bool raycasts;        ///< canvas groups ANDed, and the canvas's raycaster on
        Graphic* graphic;     ///< the first graphic on the object, or null
        Selectable* control;  ///< the first control on the object, or null
    };
    /// The components the layout reads on one object.
    struct Parts {
        Canvas* canvas = nullptr;
        RectTransform* rect = nullptr;
        CanvasGroup* group = nullptr;
        Graphic* graphic = nullptr;
        Selectable* control = nullptr;
    };
    /// What the layout reads on one object besides its components. While every object it
    /// visits reads the same, in the same order, over the same canvases and screen, the last
    /// layout holds and is kept.
    struct Seen {
        enum Flag : uint8_t {
            Active = 1,
            CanvasOff = 2,  ///< a nested canvas here is disabled: nothing below shows
            GroupOn = 4,
            Interactable = 8,
            BlocksRaycasts = 16,
            IgnoreParentGroups = 32,
        };
        /// Indices into `values`: the rect's anchorMin, anchorMax, pivot, anchoredPosition and
        /// sizeDelta (x, y each), the object's local scale, the group's alpha; the rest stay 0.
        enum Value : uint8_t { kRect = 0, kScale = 10, kAlpha = 13 };
        alignas(16) std::array<float, 16> values{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0};
        size_t childCount = 0;
        uint8_t flags = Interactable | BlocksRaycasts;
        bool active() const { return (flags & Active) != 0; }
        bool canvasOff() const { return (flags & CanvasOff) != 0; }
        /// Values compare as floats (NaN never equal), four at a time where SSE2 is there.
        bool operator==(const Seen& o) const;
    };
    /// What the last layout found on the object it visited at one position. Its parts are
    /// kept while the object there has the same components, so that a layout searches no
    /// component lists for an unchanged HUD. The Refs tell a component destroyed, and another
    /// made at its address, from the one seen; live components have one owner, so the same
    /// list is the same object (or another without components, where nothing is found).
    struct Found {
        const GameObject* object = nullptr;  ///< compared, never followed
        std::vector<Ref<Component>> components;
        Parts parts;
        Seen seen;
    };
    /// A root canvas as the last layout placed it.
    struct Root {
        Canvas* canvas;
        float factor;   ///< pixels per canvas unit
        bool raycasts;  ///< its raycaster on (or none)
        bool operator==(const Root&) const = default;
    };
    struct Capture {
        int64_t pointer;
        Ref<Selectable> control;
        Vec2 last;
    };

    void walk(GameObject& obj, Canvas& canvas, const Rect& parent, Vec2 scale, float alpha,
              bool interactable, bool raycasts, bool root);
    Found& visit(GameObject& obj);
    static bool sameComponents(const Found& f, const GameObject& obj);
    static Seen seen(const GameObject& obj, const Parts& parts, bool root);
    /// Whether `obj` and everything below it read as in the last layout.
    bool holds(const GameObject& obj, bool root);
    bool mouseLookActive() const;
    Hit hitFrom(size_t nodeEnd, Vec2 p, bool mouse);
    void release(Capture& c, Vec2 position, bool inside);
    void dropDeadCaptures();
    void writeInput();
    GameObject* findTapTarget(std::string_view target, std::string& why);
    void connectRenderer();
    void drawCanvasMarkers(DrawList2D& out, const Canvas& canvas, float alpha);

    Engine& engine_;
    Vec2 headlessScreen_ = kHeadlessScreen;
    Vec2 laidScreen_;
    std::shared_ptr<Font> defaultFont_;
    TextLayout textLayout_;
    InputBindings bindings_ = InputBindings::defaults();
    InputFeed feed_;
    std::map<std::string, float, std::less<>> writtenAxes_;
    std::map<std::string, bool, std::less<>> writtenButtons_;

    std::vector<Ref<Canvas>> canvases_;
    std::vector<Ref<Selectable>> controls_;
    std::vector<Ref<Marker>> markers_;
    std::vector<Ref<TextMesh>> textMeshes_;
    bool rendererConnected_ = false;
    std::vector<Node> nodes_;   ///< draw order of the last layout
    std::vector<Found> found_;  ///< by visit order of the last layout
    size_t foundNext_ = 0;      ///< the next visit's position in found_
    std::vector<Root> roots_;   ///< the canvases of the last layout, in draw order
    Rect laidFull_;             ///< the screen of the last layout, pixels
    std::vector<Capture> captures_;
    std::array<bool, 3> mouseOnWorld_{};
    Vec2 mousePosition_;
    Vec2 mouseMotion_;  ///< this frame's mouse motion, pixels
    std::vector<std::function<void(Gui&)>> guiCalls_;
};

}  // namespace engine
