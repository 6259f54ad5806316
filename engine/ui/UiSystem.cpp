/*
 * Lays out the canvases, draws them, and turns pointer events and control state into engine input.
 * layout() fills nodes_, a flat list with parents before children and later canvases last, which
 * drawing reads forwards and hit testing backwards. It keeps the previous nodes when the records
 * in found_ still match the object tree. frameStart() runs the input side in a fixed order:
 * layout, dropping captures of dead controls, pointer events, then writeInput(). draw() lays out
 * again with the size of its own target.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/Dump.h"
#include "engine/core/Engine.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Marker.h"
#include "engine/ui/MarkerHud.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/TouchLookPad.h"

namespace engine {

namespace {

// An item already in the list is not added again, so the constructor's scan and a component's own
// onEnable may both register it.
template <class T>
void addOnce(std::vector<Ref<T>>& list, T& item) {
    for (const Ref<T>& r : list)
        if (r.get() == &item) return;
    list.emplace_back(&item);
}

// Sweeps out Refs that have gone null along with the item. Until the next removal such entries
// stay in the list, so loops over it must test each Ref before use.
template <class T>
void removeFrom(std::vector<Ref<T>>& list, T& item) {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const Ref<T>& r) { return !r || r.get() == &item; }),
               list.end());
}

// Keeps NaN and infinity out of sizes, scales and alpha, where one bad value would spread to the
// whole subtree by multiplication.
float finiteOr(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}

/// Whether `list` calls `method` on a component of class `cls` (or a subclass).
bool binds(const EventList& list, std::string_view cls, std::string_view method) {
    for (const EventList::Entry& e : list.entries())
        if (auto* c = dynamic_cast<Component*>(e.target.get()))
            if (e.method == method && c->classInfo().isA(cls)) return true;
    return false;
}

// Button clicks and toggle changes are the two events searched here; another kind of control
// answers false, whatever it is bound to.
bool bindsControl(const Selectable& s, std::string_view cls, std::string_view method) {
    if (auto* b = dynamic_cast<const Button*>(&s)) return binds(b->onClick, cls, method);
    if (auto* t = dynamic_cast<const Toggle*>(&s)) return binds(t->onValueChanged, cls, method);
    return false;
}

}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine) {
    bindings_.declare(engine.input());
    // Canvases and controls that woke before this module was added.
    for (Canvas* c : engine.findObjectsOfType<Canvas>())
        if (c->isActiveAndEnabled()) addCanvas(*c);
    // Buttons and toggles are skipped: controls_ is the list that writeInput() polls with
    // feedInput, while presses reach controls through the laid-out nodes.
    for (Selectable* s : engine.findObjectsOfType<Selectable>())
        if (s->isActiveAndEnabled() && dynamic_cast<Button*>(s) == nullptr &&
            dynamic_cast<Toggle*>(s) == nullptr)
            addControl(*s);
    for (TextMesh* t : engine.findObjectsOfType<TextMesh>())
        if (t->isActiveAndEnabled()) addTextMesh(*t);
    connectRenderer();
}

// Called by the constructor and again every frame, because the renderer may be added after this
// module. The flag keeps the sources from being registered twice, which would draw everything
// twice.
void UiSystem::connectRenderer() {
    if (rendererConnected_) return;
    Renderer* r = engine_.system<Renderer>();
    if (!r) return;
    r->addOverlaySource([this](DrawList2D& out, Vec2 screen) { draw(out, screen); });
    r->addWorldSource([this](WorldDrawList& out, const Camera& cam) { drawWorld(out, cam); });
    rendererConnected_ = true;
}

UiSystem::~UiSystem() = default;

Font& UiSystem::defaultFont() {
    if (!defaultFont_) defaultFont_ = std::make_shared<Font>(Font::defaultFiles(), engine_.log());
    return *defaultFont_;
}

// Without a window the headless size is used, raised to at least 1 by 1: {0, NaN} becomes {1, 1},
// so layout never gets an empty or non-finite screen from it.
Vec2 UiSystem::screenSize() const {
    if (const Window* w = engine_.system<Window>()) return w->size();
    return {std::max(1.f, finiteOr(headlessScreen_.x, 1)),
            std::max(1.f, finiteOr(headlessScreen_.y, 1))};
}

void UiSystem::addCanvas(Canvas& c) {
    addOnce(canvases_, c);
}
void UiSystem::removeCanvas(Canvas& c) {
    removeFrom(canvases_, c);
}
void UiSystem::addControl(Selectable& s) {
    addOnce(controls_, s);
}
void UiSystem::removeControl(Selectable& s) {
    removeFrom(controls_, s);
}
void UiSystem::addMarker(Marker& m) {
    addOnce(markers_, m);
}
void UiSystem::removeMarker(Marker& m) {
    removeFrom(markers_, m);
}
void UiSystem::addTextMesh(TextMesh& t) {
    addOnce(textMeshes_, t);
}
void UiSystem::removeTextMesh(TextMesh& t) {
    removeFrom(textMeshes_, t);
}

void UiSystem::drawWorld(WorldDrawList& out, const Camera& camera) {
    for (const Ref<TextMesh>& t : textMeshes_)
        if (t && t->isActiveAndEnabled()) t->draw(out, camera, *this);
}

Canvas* UiSystem::findCanvas(std::string_view objectName) const {
    GameObject* g = engine_.find(objectName);
    return g ? g->getComponent<Canvas>() : nullptr;
}

// ---------------------------------------------------------------- layout

void UiSystem::layout() {
    // draw() leaves its target size in laidScreen_ for a single layout. The reset below makes
    // later calls, such as the one on a press, fall back to screenSize().
    const Vec2 screen = laidScreen_.x > 0 ? laidScreen_ : screenSize();
    laidScreen_ = {};
    std::vector<Canvas*> sorted;
    // Nested canvases are left out because walk() reaches them as children of their outer canvas;
    // listed here, they would be laid out twice.
    for (const Ref<Canvas>& c : canvases_)
        if (c && c->isActiveAndEnabled() && !c->isNested()) sorted.push_back(c.get());
    // Sort order first, then hierarchy order: the active scene before the persistent one,
    // then sibling positions from the top down.
    auto hierarchyKey = [this](const Canvas* c) {
        std::vector<size_t> key;
        for (const GameObject* g = &c->gameObject(); g; g = g->parent())
            key.push_back(g->siblingIndex());
        // A canvas at sibling 2 under a top object at sibling 5 of the active scene gets the key
        // {0, 5, 2} after the reversal. Vectors compare element by element and a prefix sorts
        // first, so a parent {0, 5} comes before it.
        key.push_back(c->gameObject().scene() == engine_.activeScene() ? 0 : 1);
        std::reverse(key.begin(), key.end());
        return key;
    };
    std::sort(sorted.begin(), sorted.end(), [&](const Canvas* a, const Canvas* b) {
        if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
        return hierarchyKey(a) < hierarchyKey(b);
    });
    const Rect full{0, 0, std::max(1.f, screen.x), std::max(1.f, screen.y)};
    std::vector<Root> roots;
    roots.reserve(sorted.size());
    for (Canvas* c : sorted) {
        float f = 1;
        if (auto* scaler = c->gameObject().getComponent<CanvasScaler>();
            scaler && scaler->enabled())
            f = scaler->factorFor(full.size());
        c->scaleFactor_ = f;
        auto* ray = c->gameObject().getComponent<GraphicRaycaster>();
        // A canvas without a raycaster component still takes touches; only a disabled one turns
        // them off.
        roots.push_back({c, f, !ray || ray->enabled()});
    }
    // The walk is skipped when the roots, the screen size and every visited object match the last
    // layout. holds() reads found_ in the order in which walk() wrote it, with foundNext_ as the
    // cursor of both, so it is set back to 0 before each pass.
    bool same = roots == roots_ && full == laidFull_;
    foundNext_ = 0;
    for (size_t i = 0; same && i < roots.size(); ++i)
        same = holds(roots[i].canvas->gameObject(), true);
    // The cursor must also end exactly at the end of found_: records left over belong to objects
    // that are no longer visited.
    if (!same || foundNext_ != found_.size()) {
        nodes_.clear();
        foundNext_ = 0;
        for (const Root& r : roots)
            walk(r.canvas->gameObject(), *r.canvas, full, {r.factor, r.factor}, 1, true, r.raycasts,
                 true);
        found_.resize(foundNext_);  // what is no longer visited (its Refs hold nothing alive)
        roots_ = std::move(roots);
        laidFull_ = full;
    }
    // Controls tint their target graphics by state (pressed, interactable: every time).
    for (Node& n : nodes_)
        if (n.graphic) n.graphic->stateTint_ = Color::white();
    for (Node& n : nodes_) {
        if (!n.control || !n.control->isActiveAndEnabled()) continue;
        Graphic* target = n.control->targetGraphic ? n.control->targetGraphic.get() : n.graphic;
        if (target) target->stateTint_ = n.control->stateColor();
    }
}

// Compares component addresses in order, so an added, removed, replaced or reordered component
// makes the cached parts out of date.
bool UiSystem::sameComponents(const Found& f, const GameObject& obj) {
    const auto& list = obj.components();
    const size_t n = list.size();
    if (f.components.size() != n) return false;
    const Ref<Component>* seen = f.components.data();
    const std::unique_ptr<Component>* live = list.data();
    for (size_t i = 0; i < n; ++i)
        if (seen[i].get() != live[i].get()) return false;
    return true;
}

// Takes the next record in visiting order and binds it to this object. The component lookups are
// repeated only when the component list differs. found_ may grow here and move its records, so a
// reference from an earlier visit must not be used after this call.
UiSystem::Found& UiSystem::visit(GameObject& obj) {
    if (foundNext_ == found_.size()) found_.emplace_back();
    Found& f = found_[foundNext_++];
    f.object = &obj;
    // Blank until walk() fills it in. An inactive object keeps the blank, which holds() reads as
    // "was not active".
    f.seen = {};
    // The parts of an inactive object may be left from an earlier visit; walk() returns before it
    // would use them.
    if (obj.activeInHierarchy() && !sameComponents(f, obj)) {
        f.components.clear();
        for (const auto& c : obj.components())
            f.components.emplace_back(c.get());
        f.parts = {obj.getComponent<Canvas>(), obj.getComponent<RectTransform>(),
                   obj.getComponent<CanvasGroup>(), obj.getComponent<Graphic>(),
                   obj.getComponent<Selectable>()};
    }
    return f;
}

// Values compare as numbers, not as bytes, in both branches: 0 equals -0, and NaN differs even
// from itself.
bool UiSystem::Seen::operator==(const Seen& o) const {
    if (flags != o.flags || childCount != o.childCount) return false;
#if defined(__SSE2__)
    __m128 eq = _mm_cmpeq_ps(_mm_load_ps(&values[0]), _mm_load_ps(&o.values[0]));
    // Takes four floats at a time, so the array must be 16-byte aligned and its length a multiple
    // of 4. The mask has one bit per lane; 0xF means that no lane differed in any group.
    for (size_t i = 4; i < values.size(); i += 4)
        eq = _mm_and_ps(eq, _mm_cmpeq_ps(_mm_load_ps(&values[i]), _mm_load_ps(&o.values[i])));
    return _mm_movemask_ps(eq) == 0xF;
#else
    for (size_t i = 0; i < values.size(); ++i)
        if (!(values[i] == o.values[i])) return false;
    return true;
#endif
}

// Gathers the inputs that walk() takes from an object into flat values that a later frame can
// compare. Another property that affects layout must be recorded here too, or a change to it would
// leave the old nodes in place.
UiSystem::Seen UiSystem::seen(const GameObject& obj, const Parts& parts, bool root) {
    Seen s;
    s.flags |= Seen::Active;
    // A disabled nested canvas hides its whole subtree, so nothing more about it needs recording.
    // For a root, layout() has already checked the canvas.
    if (!root && parts.canvas && !parts.canvas->enabled()) {
        s.flags |= Seen::CanvasOff;
        return s;
    }
    float* v = s.values.data();
    if (const RectTransform* rt = parts.rect) {
        v[Seen::kRect] = rt->anchorMin.x;
        v[Seen::kRect + 1] = rt->anchorMin.y;
        v[Seen::kRect + 2] = rt->anchorMax.x;
        v[Seen::kRect + 3] = rt->anchorMax.y;
        v[Seen::kRect + 4] = rt->pivot.x;
        v[Seen::kRect + 5] = rt->pivot.y;
        v[Seen::kRect + 6] = rt->anchoredPosition.x;
        v[Seen::kRect + 7] = rt->anchoredPosition.y;
        v[Seen::kRect + 8] = rt->sizeDelta.x;
        v[Seen::kRect + 9] = rt->sizeDelta.y;
    }
    const Vec3 ls = obj.transform().localScale();
    v[Seen::kScale] = ls.x;
    v[Seen::kScale + 1] = ls.y;
    v[Seen::kScale + 2] = ls.z;
    // The values are recorded for a disabled group as well, though walk() ignores them then;
    // changing one costs a walk with the same result.
    if (const CanvasGroup* g = parts.group) {
        s.flags = Seen::Active;
        if (g->enabled()) s.flags |= Seen::GroupOn;
        v[Seen::kAlpha] = g->alpha;
        if (g->interactable) s.flags |= Seen::Interactable;
        if (g->blocksRaycasts) s.flags |= Seen::BlocksRaycasts;
        if (g->ignoreParentGroups) s.flags |= Seen::IgnoreParentGroups;
    }
    s.childCount = obj.childCount();
    return s;
}

// The comparing twin of walk(): same visiting order, same early stops, but it writes no records. A
// change to the order or the stops of one must be made in the other, or records would be compared
// with the wrong objects.
bool UiSystem::holds(const GameObject& obj, bool root) {
    if (foundNext_ == found_.size()) return false;
    const Found& f = found_[foundNext_++];
    if (f.object != &obj) return false;
    if (!obj.activeInHierarchy()) return !f.seen.active();
    // NaN reads as a change every time: such an element is laid out every frame, as before.
    if (!f.seen.active() || !sameComponents(f, obj) || !(seen(obj, f.parts, root) == f.seen))
        return false;
    if (f.seen.canvasOff()) return true;
    for (size_t i = 0; i < obj.childCount(); ++i)
        if (!holds(*obj.child(i), false)) return false;
    return true;
}

// Goes depth first and adds each parent before its children, which gives nodes_ its draw order.
// Alpha, interactable and raycasts are passed by value, so a group's change reaches its
// descendants but not its siblings.
void UiSystem::walk(GameObject& obj, Canvas& canvas, const Rect& parent, Vec2 scale, float alpha,
                    bool interactable, bool raycasts, bool root) {
    Found& found = visit(obj);
    if (!obj.activeInHierarchy()) return;
    const Parts parts = found.parts;
    found.seen = seen(obj, parts, root);  // before the children's visits move found_
    if (found.seen.canvasOff()) return;
    Rect rect = parent;
    Vec2 childScale = scale;
    RectTransform* rt = parts.rect;
    // A root takes the full screen rect, and its own local scale is ignored in favour of the
    // canvas factor. A child without a RectTransform keeps its parent's rect but still passes its
    // scale on.
    if (!root) {
        const Vec3 ls = obj.transform().localScale();
        const Vec2 local{finiteOr(ls.x, 1), finiteOr(ls.y, 1)};
        if (rt) rect = rt->resolve(parent, scale, local);
        childScale = {scale.x * local.x, scale.y * local.y};
    }
    if (rt) rt->screenRect_ = rect;
    if (CanvasGroup* g = parts.group; g && g->enabled()) {
        const float a = std::clamp(finiteOr(g->alpha, 1), 0.f, 1.f);
        // With 0.5 inherited and a group alpha of 0.4, the subtree gets 0.2, or 0.4 when the group
        // ignores its parents. Interactable starts afresh in the same way, but raycasts do not:
        // once an outer group lets touches through, an inner one cannot take them back.
        if (g->ignoreParentGroups) {
            alpha = a;
            interactable = g->interactable;
        } else {
            alpha *= a;
            interactable = interactable && g->interactable;
        }
        raycasts = raycasts && g->blocksRaycasts;
    }
    // The vertical scale stands for both axes, without its sign, so a flipped element still gets a
    // positive scale.
    Node n{&obj,         &canvas,  rect,          alpha,        std::abs(childScale.y),
           interactable, raycasts, parts.graphic, parts.control};
    if (n.graphic) n.graphic->screenRect_ = rect;
    if (n.control) {
        n.control->groupsAllow_ = interactable;
        n.control->uiScale_ = n.scale;
    }
    nodes_.push_back(n);
    for (size_t i = 0; i < obj.childCount(); ++i)
        walk(*obj.child(i), canvas, rect, childScale, alpha, interactable, raycasts, false);
}

// ---------------------------------------------------------------- draw

void UiSystem::gui(std::function<void(Gui&)> fn) {
    // Runs once, over the canvases, in the next draw, provided that it comes before the next
    // frameStart(), which empties the queue. An empty function is dropped here because calling it
    // would throw.
    if (fn) guiCalls_.push_back(std::move(fn));
}

void UiSystem::draw(DrawList2D& out, Vec2 screen) {
    laidScreen_ = screen;
    layout();
    const Canvas* current = nullptr;
    float currentAlpha = 1;
    for (const Node& n : nodes_) {
        if (n.canvas != current) {  // markers go over the canvas they belong to
            if (current) drawCanvasMarkers(out, *current, currentAlpha);
            current = n.canvas;
            currentAlpha = n.alpha;  // the root node comes first
        }
        Graphic* g = n.graphic;
        if (!g || !g->isActiveAndEnabled()) continue;
        Color tint = g->stateTint_;
        tint.a *= n.alpha * g->fadeAlpha();
        // A fully transparent graphic is not drawn, but hit testing does not look at alpha, so it
        // can still take touches.
        if (tint.a <= 0) continue;
        g->draw(GraphicDraw{out, *this, n.rect, tint, n.scale});
    }
    if (current) drawCanvasMarkers(out, *current, currentAlpha);
    Gui pass(*this, out, screen);
    // The queue is moved out first, so a call that queues another one adds to guiCalls_ and not to
    // the list being looped over.
    std::vector<std::function<void(Gui&)>> calls = std::move(guiCalls_);
    guiCalls_.clear();
    for (auto& fn : calls)
        fn(pass);
}

void UiSystem::drawCanvasMarkers(DrawList2D& out, const Canvas& canvas, float alpha) {
    if (markers_.empty()) return;
    auto* hud = canvas.gameObject().getComponent<MarkerHud>();
    if (!hud || !hud->isActiveAndEnabled()) return;
    // The first node is the root of the lowest canvas, and a root's rect is the full screen, so
    // its size is the size of the laid-out screen.
    const Rect full{0, 0, nodes_.empty() ? 1 : nodes_.front().rect.width,
                    nodes_.empty() ? 1 : nodes_.front().rect.height};
    hud->drawMarkers(out, *this, full, alpha, canvas.scaleFactor());
}

// ---------------------------------------------------------------- pointers

bool UiSystem::mouseLookActive() const {
    if (!bindings_.enabled) return false;
    switch (bindings_.mouseLook) {
        case MouseLook::Always:
            return true;
        case MouseLook::WhenLocked:
            return engine_.input().cursorLocked();
        default:
            return false;
    }
}

UiSystem::Hit UiSystem::hitTest(Vec2 p, bool mouse) {
    return hitFrom(nodes_.size(), p, mouse);
}

// Goes backwards from `end`, so what is drawn last is hit first. A graphic with no control above
// it still ends the search as blocked with a null control: it covers what lies behind it.
UiSystem::Hit UiSystem::hitFrom(size_t end, Vec2 p, bool mouse) {
    for (size_t i = end; i-- > 0;) {
        const Node& n = nodes_[i];
        if (!n.raycasts || !n.graphic || !n.graphic->isActiveAndEnabled() ||
            !n.graphic->raycastTarget || !n.rect.contains(p))
            continue;
        // The nearest enabled control at or above the graphic, within its canvas.
        Selectable* control = nullptr;
        for (GameObject* o = n.object; o; o = o->parent()) {
            if (auto* s = o->getComponent<Selectable>(); s && s->isActiveAndEnabled()) {
                control = s;
                break;
            }
            // The canvas object itself is checked before the climb stops. Since walk() hands the
            // root canvas down unchanged, a nested canvas does not end the climb.
            if (o == &n.canvas->gameObject()) break;
        }
        // With mouse look on, the mouse looks by itself: look pads let it through.
        if (mouse && control && dynamic_cast<TouchLookPad*>(control) && mouseLookActive()) continue;
        return {n.object, control, true};
    }
    return {};
}

// Ends a press whose capture the caller has already taken or is about to erase. The count goes
// down before onPointerUp, so the control sees itself without this pointer. The delta is what
// remains from the last known position, zero when that position is passed in.
void UiSystem::release(Capture& c, Vec2 position, bool inside) {
    Selectable* s = c.control.get();
    if (!s) return;
    s->pressCount_.value = std::max(0, s->pressCount_.value - 1);
    UiPointer up{c.pointer, position, position - c.last, inside};
    s->onPointerUp(up);
}

void UiSystem::pointerEvent(const PointerEvent& e) {
    const bool mouse = e.id == 0;
    if (mouse) mousePosition_ = e.position;
    auto it = std::find_if(captures_.begin(), captures_.end(),
                           [&](const Capture& c) { return c.pointer == e.id; });
    switch (e.phase) {
        case PointerEvent::Phase::Down: {
            layout();                     // what a press hits is what shows now
            if (it != captures_.end()) {  // a release we never saw
                release(*it, it->last, false);
                captures_.erase(it);
            }
            Hit hit = hitTest(e.position, mouse);
            if (hit.control && hit.control->isInteractable()) {
                // From here on this pointer's moves go to the control even outside its rect. A
                // press on a control that is not interactable gets no capture, and it does not
                // fall through to what lies behind.
                captures_.push_back({e.id, Ref<Selectable>(hit.control), e.position});
                ++hit.control->pressCount_.value;
                hit.control->onPointerDown({e.id, e.position, e.delta, true});
            }
            break;
        }
        case PointerEvent::Phase::Move:
            if (it != captures_.end() && it->control) {
                // Measured from the stored position rather than taken from the event: moves from
                // 100 to 104 and then 110 give deltas of 4 and 6.
                const Vec2 delta = e.position - it->last;
                it->last = e.position;
                it->control->onPointerDrag({e.id, e.position, delta, true});
            } else if (mouse) {
                mouseMotion_ += e.delta;
            }
            break;
        case PointerEvent::Phase::Up:
            if (it != captures_.end()) {
                // Copied and erased before the callback, so onPointerUp runs with the capture gone
                // and no iterator into captures_ is used after it.
                Capture c = *it;
                captures_.erase(it);
                layout();
                // The release is tested against the layout as it is now. A press that ends over
                // another control, or over none, is reported with inside false.
                const bool inside =
                    c.control && hitTest(e.position, mouse).control == c.control.get();
                release(c, e.position, inside);
            }
            break;
    }
}

// A control that was disabled or stopped being interactable during a press still gets its
// onPointerUp, with inside false, so it does not stay held. If the control is gone, the capture is
// erased and release() does nothing more.
void UiSystem::dropDeadCaptures() {
    for (auto it = captures_.begin(); it != captures_.end();) {
        Selectable* s = it->control.get();
        if (s && s->isActiveAndEnabled() && s->isInteractable()) {
            ++it;
            continue;
        }
        Capture c = *it;
        it = captures_.erase(it);
        release(c, c.last, false);
    }
}

// Writes the button at once and records it in writtenButtons_, so that the next writeInput() knows
// of it: a button set down here with nothing feeding it is released there.
void UiSystem::setButtonNow(const std::string& name, bool down) {
    if (name.empty()) return;
    engine_.input().setButton(name, down);
    writtenButtons_[name] = down;
}

// Controls and bindings fill feed_, the mouse adds its wheel and motion, and then the differences
// from the last written values go to Input. It must run after the pointer events, so that a drag
// counts in the frame in which it arrives.
void UiSystem::writeInput() {
    Input& in = engine_.input();
    feed_.clear();
    for (const Ref<Selectable>& s : controls_)
        if (s && s->isActiveAndEnabled()) s->feedInput(feed_);
    bindings_.feed(in, mouseOnWorld_, feed_);
    // The window's raw motion (it also moves while the cursor is locked); without a window,
    // the mouse events played into the UI (also beside a headless window). Not while the mouse
    // drags a control.
    const Window* window = engine_.system<Window>();
    if (window && window->isOpen()) mouseMotion_ = window->mouseDelta();
    if (window && bindings_.enabled && !bindings_.mouseWheelAxis.empty() &&
        window->mouseWheel().y != 0)
        feed_.addAxis(bindings_.mouseWheelAxis, window->mouseWheel().y, false);
    for (const Capture& c : captures_)
        if (c.pointer == 0 && c.control) mouseMotion_ = {};
    if (mouseLookActive() && (mouseMotion_.x != 0 || mouseMotion_.y != 0)) {
        // At 0.05 per pixel, a 20 pixel move adds 1 to the axis, while the look delta below stays
        // in pixels.
        const float k = bindings_.mouseAxisPerPixel;
        if (!bindings_.mouseXAxis.empty())
            feed_.addAxis(bindings_.mouseXAxis, mouseMotion_.x * k, false);
        if (!bindings_.mouseYAxis.empty())
            feed_.addAxis(bindings_.mouseYAxis, mouseMotion_.y * k, false);
        in.addLookDelta(mouseMotion_);
    }
    mouseMotion_ = {};
    // Only changes are written, so a script's axes and buttons hold until a control moves.
    for (const auto& [name, raw] : feed_.axes()) {
        const float v = feed_.axis(name);
        auto w = writtenAxes_.find(name);
        if (w == writtenAxes_.end() || w->second != v) {
            in.setAxis(name, v);
            writtenAxes_[name] = v;
        }
    }
    // An axis that was fed before and is missing now goes back to 0 once. The stored 0 then keeps
    // this loop away from it, so a value set by a script afterwards stays.
    for (auto& [name, v] : writtenAxes_)
        if (v != 0 && !feed_.axes().count(name)) {
            in.setAxis(name, 0);
            v = 0;
        }
    for (const std::string& name : feed_.buttons()) {
        auto w = writtenButtons_.find(name);
        if (w == writtenButtons_.end() || !w->second) {
            in.setButton(name, true);
            writtenButtons_[name] = true;
        }
    }
    // Together with the loop above, this writes a button on its changes only: fed for three
    // frames, it gets one true in the first and one false in the frame after the third.
    for (auto& [name, held] : writtenButtons_)
        if (held && !feed_.button(name)) {
            in.setButton(name, false);
            held = false;
        }
}

// The order matters: hit tests read nodes_, so layout comes first; captures of dead controls go
// before new events, so that no drag reaches a disabled control; input is written last, from the
// state the events left.
void UiSystem::frameStart() {
    connectRenderer();
    guiCalls_.clear();  // last frame's, when nothing drew (a headless run)
    laidScreen_ = {};
    layout();
    dropDeadCaptures();
    if (Window* w = engine_.system<Window>())
        for (const PointerEvent& e : w->pointerEvents())
            pointerEvent(e);
    // Mouse buttons pressed over the UI belong to it; pressed elsewhere they are bindings.
    const Input& in = engine_.input();
    if (engine_.system<Window>()) mousePosition_ = in.pointerPosition();
    // Ownership is decided at the press and kept until the button is up, so a press that starts
    // over the UI does not turn into a binding when the mouse slides off. With mouse look on, a
    // look pad does not block by itself.
    for (int b = 0; b < 3; ++b) {
        if (in.mouseButtonDown(b))
            mouseOnWorld_[size_t(b)] = !hitTest(mousePosition_, true).blocked;
        if (!in.mouseButton(b)) mouseOnWorld_[size_t(b)] = false;
    }
    writeInput();
}

// ---------------------------------------------------------------- taps and dumps

GameObject* UiSystem::findTapTarget(std::string_view target, std::string& why) {
    // A target with a dot is read as "Class.method" and matched against what buttons and toggles
    // call; without one, it is an object name. Searching backwards prefers the topmost match. A
    // null result with `why` set means that the target exists but cannot be pressed, and with
    // `why` empty that the UI does not know it.
    const size_t dot = target.find('.');
    if (dot != std::string_view::npos) {
        const std::string_view cls = target.substr(0, dot), method = target.substr(dot + 1);
        for (size_t i = nodes_.size(); i-- > 0;)
            if (Selectable* s = nodes_[i].control;
                s && s->isActiveAndEnabled() && bindsControl(*s, cls, method))
                return nodes_[i].object;
        // No laid-out control is bound to the call, so this wider search can only supply the
        // reason for refusing.
        for (Selectable* s : engine_.findObjectsOfType<Selectable>(true))
            if (bindsControl(*s, cls, method)) {
                why = "the control of '" + s->gameObject().path() + "' bound to it is not shown";
                return nullptr;
            }
        return nullptr;
    }
    for (size_t i = nodes_.size(); i-- > 0;)
        if (nodes_[i].object->name() == target && (nodes_[i].control || nodes_[i].graphic))
            return nodes_[i].object;
    for (RectTransform* rt : engine_.findObjectsOfType<RectTransform>(true)) {
        const GameObject& g = rt->gameObject();
        if (g.name() != target || g.isTemplate()) continue;
        const bool laidOut = std::any_of(nodes_.begin(), nodes_.end(),
                                         [&](const Node& n) { return n.object == &g; });
        if (!g.activeInHierarchy()) {
            why = "'" + g.path() + "' is not shown";
        } else if (!laidOut) {
            why = "'" + g.path() + "' is not on an enabled canvas";
        } else {
            why = "'" + g.path() + "' has no graphic or control to press";
        }
        return nullptr;
    }
    return nullptr;
}

// The result tells whether the target was a matter for the UI, not whether the press happened: a
// refusal is logged and also returns true.
bool UiSystem::tap(std::string_view target) {
    laidScreen_ = {};
    layout();
    std::string why;
    GameObject* obj = findTapTarget(target, why);
    if (!obj) {
        if (why.empty()) return false;  // not a UI element: the engine may handle it
        engine_.log().warning("tap '{0}' refused: {1}", target, why);
        return true;
    }
    Rect rect;
    for (const Node& n : nodes_)
        if (n.object == obj) rect = n.rect;
    const Vec2 centre = rect.center();
    // The tap passes the same hit test as a finger, so a covered control is refused instead of
    // being pressed through its cover.
    Hit hit = hitTest(centre, false);
    auto refuse = [&](const std::string& reason) {
        engine_.log().warning("tap '{0}' refused: {1}", target, reason);
        return true;
    };
    if (!hit.object)
        return refuse("nothing takes a touch at the centre of '" + obj->path() +
                      "' (no graphic there, or a canvas group or raycaster lets touches through)");
    Selectable* c = hit.control;
    // The control may sit on the target or above it, so tapping a label inside a button presses
    // the button. A separate control on a child of the target counts as covering it.
    const bool ours = c && (&c->gameObject() == obj || obj->isChildOf(c->gameObject()));
    if (!ours) return refuse("'" + obj->path() + "' is covered by '" + hit.object->path() + "'");
    if (!c->isInteractable()) return refuse("'" + c->gameObject().path() + "' is not interactable");
    // Both events go through pointerEvent(), which lays out again before each hit test, so the
    // release is judged by what the press has changed.
    pointerEvent({kTapPointer, PointerEvent::Phase::Down, centre, {}});
    pointerEvent({kTapPointer, PointerEvent::Phase::Up, centre, {}});
    return true;
}

// Texts are keyed by object path, so of two active texts with the same path only the later one is
// kept.
void UiSystem::dump(Dump& d) {
    nlohmann::json& texts = d.json()["texts"];
    for (Text* t : engine_.findObjectsOfType<Text>())
        if (t->isActiveAndEnabled()) texts[t->gameObject().path()] = t->text;
}

}  // namespace engine
