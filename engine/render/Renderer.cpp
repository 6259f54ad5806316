/*
 * Turns the enabled cameras, lights and renderables into a RenderCommandList and passes it to a
 * back end. lateFrame() leads to renderFrame(), which calls record(): the shadow map comes first,
 * then the cameras in drawing order, then the overlay. Renderables write into the scratch lists
 * items_ and world_, which are emptied for the shadow map and for every camera, and the flush
 * methods sort those into batches and spans. Components register themselves when enabled, and the
 * constructor collects those that were enabled earlier.
 */
#include "engine/render/Renderer.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/DepthOfField.h"
#include "engine/render/Frustum.h"
#include "engine/render/GlBackend.h"
#include "engine/render/Light.h"
#include "engine/render/MobileDepthOfField.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderable.h"
#include "engine/render/Window.h"

namespace engine {

namespace {

constexpr int kParticleDotSize = 32;      ///< pixels per side of the default particle image
constexpr float kShadowCasterReach = 60;  ///< scene units behind the view that still cast
// Equal to the default ambient of RenderSettings, so adding that component with untouched values
// leaves the picture as it was.
const Color kDefaultAmbient{0.4f, 0.42f, 0.46f, 1};

/// A soft round dot: white, alpha falling off smoothly to the edge.
std::shared_ptr<Texture> makeParticleDot() {
    // Colour sits in the upper three bytes and alpha in the lowest, so the image starts as
    // transparent white and only alpha is filled in.
    auto t = std::make_shared<Texture>(kParticleDotSize, kParticleDotSize, 0xffffff00u);
    const float half = kParticleDotSize / 2.0f;
    for (int y = 0; y < kParticleDotSize; ++y)
        for (int x = 0; x < kParticleDotSize; ++x) {
            // Measured from pixel centres and scaled so that the edge is at 1: column 0 gives (0.5
            // - 16) / 16 = -0.97. Corners lie beyond 1 and clamp to zero alpha.
            float dx = (float(x) + 0.5f - half) / half, dy = (float(y) + 0.5f - half) / half;
            float a = mathf::clamp01(1 - std::sqrt(dx * dx + dy * dy));
            // Smoothstep flattens the slope at the centre and the rim; 0.25 becomes 0.16 while 0.5
            // stays 0.5.
            a = a * a * (3 - 2 * a);
            t->setPixel(x, y, 0xffffff00u | uint32_t(std::lround(a * 255)));
        }
    return t;
}

// Keeps the order of the rest, which matters: the main camera, the sun and the active settings are
// all the first match in their lists.
template <class T>
void eraseOne(std::vector<T*>& v, T* p) {
    auto it = std::find(v.begin(), v.end(), p);
    if (it != v.end()) v.erase(it);
}

// Makes registration repeatable, so a component met by both its enable call and the constructor's
// scan is listed once.
template <class T>
void addOnce(std::vector<T*>& v, T* p) {
    if (std::find(v.begin(), v.end(), p) == v.end()) v.push_back(p);
}

}  // namespace

Renderer::Renderer(Engine& engine, Window* window, Settings settings)
    : engine_(engine),
      window_(window),
      settings_(settings),
      quality_(engine.log()),
      particleTexture_(makeParticleDot()) {
    // Without a window or GL context no back end is made here, and renderFrame() then only
    // discards its debug lines.
    if (window_ && window_->glContext()) {
        backend_ = GlBackend::create(*window_, engine_.log());
        windowListener_ = window_->addCloseListener([this] {
            backend_.reset();  // frees GPU objects while the context still exists
            // With the pointer cleared, the destructor does not touch a closed window, and
            // screenSize() falls back to the engine's value.
            window_ = nullptr;
        });
    }
    // Components enabled before the renderer existed join now.
    engine_.forEachObject([this](GameObject& g) {
        for (const auto& c : g.components()) {
            // Disabled components are left out; a Renderable or RenderSettings registers itself
            // when it is enabled later.
            if (!c->isActiveAndEnabled()) continue;
            if (auto* r = dynamic_cast<Renderable*>(c.get())) addRenderable(*r);
            if (auto* cam = dynamic_cast<Camera*>(c.get())) addCamera(*cam);
            if (auto* l = dynamic_cast<Light*>(c.get())) addLight(*l);
            if (auto* s = dynamic_cast<RenderSettings*>(c.get())) addSettings(*s);
        }
    });
}

Renderer::~Renderer() {
    // The listener captures this, so it must not outlive the renderer.
    if (window_ && windowListener_) window_->removeCloseListener(windowListener_);
    backend_.reset();
}

// ---------------------------------------------------------------- sources

Renderer::SourceId Renderer::addOverlaySource(OverlaySource source) {
    // The three kinds of source draw ids from one counter, so an id is unique across the lists and
    // removeSource() needs no kind.
    overlaySources_.push_back({nextSource_, std::move(source)});
    return nextSource_++;
}

Renderer::SourceId Renderer::addWorldSource(WorldSource source) {
    worldSources_.push_back({nextSource_, std::move(source)});
    return nextSource_++;
}

Renderer::SourceId Renderer::addDebugLineSource(DebugLineSource source) {
    debugSources_.push_back({nextSource_, std::move(source)});
    return nextSource_++;
}

void Renderer::removeSource(SourceId id) {
    auto match = [id](const auto& s) { return s.id == id; };
    std::erase_if(overlaySources_, match);
    std::erase_if(worldSources_, match);
    std::erase_if(debugSources_, match);
}

void Renderer::drawDebugLine(const DebugLine& line) {
    // Lines are dropped while debug drawing is off or once the queue is full. The queue is emptied
    // every frame, so a lasting line must be submitted again.
    if (debugLines_ && frameLines_.size() < kMaxDebugLines) frameLines_.push_back(line);
}

// ---------------------------------------------------------------- registry

void Renderer::addRenderable(Renderable& r) {
    const auto slot = size_t(r.registrySlot_);
    // The slot is believed only if the list really holds this object there, which makes a second
    // registration harmless.
    if (r.registrySlot_ >= 0 && slot < renderables_.size() && renderables_[slot] == &r) return;
    r.registrySlot_ = int32_t(renderables_.size());
    renderables_.push_back(&r);
}

void Renderer::removeRenderable(Renderable& r) {
    const auto slot = size_t(r.registrySlot_);
    if (r.registrySlot_ < 0 || slot >= renderables_.size() || renderables_[slot] != &r) return;
    // Removal in constant time: the last entry fills the gap. Taking slot 1 out of 4 moves entry 3
    // to slot 1, so list order is not kept.
    renderables_[slot] = renderables_.back();
    renderables_[slot]->registrySlot_ = int32_t(slot);
    renderables_.pop_back();
    // Must come last. If r is itself the last entry, the lines above have just written its old
    // slot back into it.
    r.registrySlot_ = -1;
}

void Renderer::addCamera(Camera& c) {
    addOnce(cameras_, &c);
}

void Renderer::removeCamera(Camera& c) {
    eraseOne(cameras_, &c);
}

void Renderer::addLight(Light& l) {
    addOnce(lights_, &l);
}

void Renderer::removeLight(Light& l) {
    eraseOne(lights_, &l);
}

void Renderer::addSettings(RenderSettings& s) {
    addOnce(settingsList_, &s);
}

void Renderer::removeSettings(RenderSettings& s) {
    eraseOne(settingsList_, &s);
}

Camera* Renderer::mainCamera() const {
    // With several tagged cameras, the one enabled first wins.
    for (Camera* c : cameras_)
        if (c->isActiveAndEnabled() && c->gameObject().compareTag(Camera::kMainCameraTag)) return c;
    return nullptr;
}

Vec2 Renderer::screenSize() const {
    return window_ ? window_->size() : Window::screenSize(engine_);
}

std::vector<Camera*> Renderer::drawOrder() const {
    std::vector<Camera*> order;
    for (Camera* c : cameras_)
        if (c->isActiveAndEnabled()) order.push_back(c);
    // Cameras that draw into textures first (the screen may show their pictures), then by
    // depth; equal depths keep the order they were enabled in.
    std::stable_sort(order.begin(), order.end(), [](const Camera* a, const Camera* b) {
        bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
        if (ta != tb) return ta;
        return a->depth < b->depth;
    });
    return order;
}

const Light* Renderer::sun() const {
    // The first light that passes owns the frame's only shadow map; other directional lights still
    // shine, but without shadows.
    for (const Light* l : lights_)
        if (l->isActiveAndEnabled() && l->type == LightType::Directional &&
            l->shadows != ShadowQuality::None && l->intensity > 0)
            return l;
    return nullptr;
}

// ---------------------------------------------------------------- recording

void Renderer::record(RenderCommandList& out) {
    // Also resets shadow.active, which recordCamera() reads; without this a frame with no sun
    // would keep the previous frame's shadows.
    out.clear();
    out.screenSize = screenSize();
    const QualitySettings::Level& q = quality_.current();
    out.renderScale = q.renderScale;
    const RenderSettings* settings = nullptr;
    // Only the first enabled settings component counts; values of several are not blended.
    for (const RenderSettings* s : settingsList_)
        if (s->isActiveAndEnabled()) {
            settings = s;
            break;
        }

    const std::vector<Camera*> cams = drawOrder();
    if (q.shadows != ShadowQuality::None) {
        const Light* s = sun();
        const Camera* viewer = mainCamera();
        // The shadow map is fitted to one view. A main camera that draws into a texture gives way
        // to the first camera drawing to the screen, and is kept only if there is none.
        if (!viewer || viewer->targetTexture)
            for (const Camera* c : cams)
                if (!c->targetTexture) {
                    viewer = c;
                    break;
                }
        if (s && viewer) recordShadow(out, *viewer, *s);
    }
    for (const Camera* c : cams)
        recordCamera(out, *c, settings);

    // Counts by index because a source that adds another may reallocate the vector, which would
    // invalidate iterators.
    for (size_t i = 0; i < overlaySources_.size(); ++i) {
        OverlaySource fn = overlaySources_[i].fn;  // a source may add sources while it runs
        fn(out.overlay, out.screenSize);
    }
    // Cleared only after all cameras are recorded, so that each screen camera shows the same
    // lines.
    frameLines_.clear();
}

void Renderer::recordShadow(RenderCommandList& out, const Camera& viewer, const Light& sunLight) {
    const QualitySettings::Level& q = quality_.current();
    const float nearZ = viewer.safeNear();
    // Shadows end at the nearer of the level's distance and the camera's far plane, but at least
    // one unit past the near plane, so the covered range is never empty.
    const float farZ = std::max(std::min(q.shadowDistance, viewer.safeFar()), nearZ + 1);
    // A sphere round the part of the view that gets shadows.
    Vec3 corners[8];
    int n = 0;
    for (float z : {nearZ, farZ})
        for (float vy : {0.0f, 1.0f})
            for (float vx : {0.0f, 1.0f})
                corners[n++] = viewer.viewportToWorldPoint({vx, vy, z});
    Vec3 centre;
    for (const Vec3& c : corners)
        centre += c / 8;
    float radius = 0;
    // A sphere keeps its size when the camera turns, so texel size does not change with the view
    // direction; a box fitted to the corners would.
    for (const Vec3& c : corners)
        radius = std::max(radius, Vec3::distance(c, centre));
    radius = std::max(radius, 1.0f);

    Vec3 dir = sunLight.transform().forward().normalized();
    // A zero direction cannot be turned into a rotation, so the light then shines straight down.
    if (dir.sqrLength() == 0) dir = Vec3::down();
    // The up hint must not be parallel to the direction, so a nearly vertical sun uses the forward
    // axis instead.
    const Quat rot =
        Quat::lookRotation(dir, std::fabs(dir.y) > 0.99f ? Vec3::forward() : Vec3::up());
    // Whole texels in light space, so that the shadows do not crawl as the camera moves.
    const float texel = 2 * radius / float(q.shadowMapSize);
    Vec3 local = rot.inverse() * centre;
    // With radius 32 and a map of 1024, a texel is 0.0625 units; a centre at 1.30 snaps down to
    // 1.25 and stays there until the camera has moved a full texel.
    local.x = std::floor(local.x / texel) * texel;
    local.y = std::floor(local.y / texel) * texel;
    centre = rot * local;
    // The eye steps back past the sphere to include casters outside the view. For radius 32 it
    // stands 92 units before the centre, and the depth range of 124 ends at the sphere's far side.
    const Vec3 eye = centre - dir * (radius + kShadowCasterReach);
    const Mat4 view = Mat4::rotation(rot.inverse()) * Mat4::translation(-eye);
    const Mat4 proj =
        Mat4::orthographic(-radius, radius, -radius, radius, 0, 2 * radius + kShadowCasterReach);

    out.shadow.active = true;
    out.shadow.viewProjection = proj * view;
    out.shadow.mapSize = q.shadowMapSize;
    // Soft edges need both the light and the quality level to ask for them.
    out.shadow.soft = sunLight.shadows == ShadowQuality::Soft && q.shadows == ShadowQuality::Soft;
    out.shadow.strength = mathf::clamp01(sunLight.shadowStrength);

    const Frustum volume(out.shadow.viewProjection);
    items_.clear();
    world_.clear();
    // The null camera is what makes shadowPass() true for renderables.
    RenderContext ctx(nullptr, eye, rot * Vec3::right(), rot * Vec3::up(), dir, out, items_, world_,
                      particleTexture_);
    // The projection is orthographic, so a unit covers the same number of texels at any distance.
    ctx.setPixelScale(float(q.shadowMapSize) / (2 * radius), true);
    for (const Renderable* r : renderables_)
        if (r->castsShadows() && volume.intersects(r->worldBounds())) r->record(ctx);
    for (auto& it : items_) {
        it.key = it.mesh;  // depth only: the material plays no part
        // flushMeshes() would leave out blended items when no camera pass is given; marking them
        // opaque lets them cast.
        it.blend = BlendMode::Opaque;
    }
    // Only meshes enter the shadow map; triangles written to world_ during this pass are discarded
    // by the next clear.
    flushMeshes(out, nullptr, &out.shadow.batches);
}

void Renderer::recordCamera(RenderCommandList& out, const Camera& cam,
                            const RenderSettings* settings) {
    const QualitySettings::Level& q = quality_.current();
    CameraPass pass;
    // Registers the render texture with the frame, or gives -1 for the screen, which later steps
    // test as target < 0.
    pass.target = out.textureIndex(cam.targetTexture);
    pass.targetSize = cam.targetSize();
    pass.viewport = cam.pixelRect();
    pass.clear = cam.clearFlags;
    pass.clearColor = cam.backgroundColor;
    pass.skyTop = cam.skyTopColor;
    pass.skyHorizon = cam.skyHorizonColor;
    pass.view = cam.worldToCameraMatrix();
    pass.projection = cam.projectionMatrix();
    pass.position = cam.transform().position();
    pass.nearZ = cam.safeNear();
    pass.farZ = cam.safeFar();
    if (settings) {
        pass.fog = settings->fog;
        pass.fogColor = settings->fogColor;
        pass.fogStart = settings->fogStartDistance;
        // Keeps the end beyond the start, so the fog range cannot be zero or negative.
        pass.fogEnd = std::max(settings->fogEndDistance, settings->fogStartDistance + 1e-3f);
        pass.ambient = settings->ambientLight;
    } else {
        pass.ambient = kDefaultAmbient;
    }
    pass.shadows = out.shadow.active;
    const Frustum frustum(pass.projection * pass.view);

    // Lights: every directional light, then the point and spot lights nearest the camera
    // that reach into the view, up to the quality level's count.
    pass.lights.first = uint32_t(out.lights.size());
    // Repeats the choice made for the shadow map, so the flag lands on the light the map was drawn
    // for.
    const Light* shadowLight = out.shadow.active ? sun() : nullptr;
    std::vector<std::pair<float, const Light*>> local;
    for (const Light* l : lights_) {
        // Written as a negated comparison so that a NaN intensity is skipped too.
        if (!l->isActiveAndEnabled() || !(l->intensity > 0)) continue;
        const Vec3 at = l->transform().position();
        if (l->type == LightType::Directional) {
            LightData d;
            d.type = LightType::Directional;
            d.direction = l->transform().forward().normalized();
            d.color = l->color * l->intensity;
            d.castsShadows = l == shadowLight;
            out.lights.push_back(d);
        } else if (l->range > 0 && frustum.intersectsSphere(at, l->range)) {
            local.emplace_back(Vec3::distance(at, pass.position), l);
        }
    }
    std::stable_sort(local.begin(), local.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Directional lights are already in the list and do not count towards the limit.
    if (local.size() > size_t(q.maxPixelLights)) local.resize(size_t(q.maxPixelLights));
    for (const auto& [dist, l] : local) {
        LightData d;
        d.type = l->type;
        d.position = l->transform().position();
        d.direction = l->transform().forward().normalized();
        d.color = l->color * l->intensity;
        d.range = l->range;
        // The angle is the full cone, hence the half. At 60 degrees the outer edge is at 30
        // (cosine 0.87) and full brightness starts at 80% of that, 24 degrees (cosine 0.91).
        float half = std::clamp(l->spotAngle, 1.0f, Light::kMaxSpotAngle) * 0.5f;
        d.spotCosOuter = std::cos(half * mathf::kDeg2Rad);
        d.spotCosInner = std::cos(half * 0.8f * mathf::kDeg2Rad);
        out.lights.push_back(d);
    }
    pass.lights.count = uint32_t(out.lights.size()) - pass.lights.first;

    // The lists still hold the shadow map's or the previous camera's entries.
    items_.clear();
    world_.clear();
    const Quat rot = cam.transform().rotation();
    RenderContext ctx(&cam, pass.position, rot * Vec3::right(), rot * Vec3::up(),
                      rot * Vec3::forward(), out, items_, world_, particleTexture_);
    // The 3D view of the screen draws at the level's scale; texture targets at full size.
    const float scale = pass.target < 0 ? out.renderScale : 1.0f;
    // Pixels per unit at distance 1. A vertical view of 60 degrees has a factor of 1.73, so a
    // viewport 1080 high gives about 935, or 701 at a scale of 0.75.
    ctx.setPixelScale(pass.projection.at(1, 1) * pass.viewport.height * 0.5f * scale, false);
    const uint32_t mask = cam.cullingMask;
    for (const Renderable* r : renderables_) {
        // Layer n is drawn if bit n of the mask is set: a mask of 8 shows layer 3 only. This cheap
        // test runs before the bounds are computed.
        if (!((mask >> uint32_t(r->gameObject().layer())) & 1u)) continue;
        if (!frustum.intersects(r->worldBounds())) continue;
        r->record(ctx);
    }
    for (size_t i = 0; i < worldSources_.size(); ++i) {
        // Called through a copy, since a source may add another and move the stored ones.
        WorldSource fn = worldSources_[i].fn;
        world_.breakBatch();
        fn(world_, cam);
    }
    // Meshes go first: flushWorld() needs the blended span started here to merge both kinds by
    // depth.
    flushMeshes(out, &pass, nullptr);
    flushWorld(out, pass);

    if (debugLines_ && pass.target < 0) {
        // Starts afresh from the queued lines for each camera, so lines from debug sources do not
        // pile up when several cameras draw.
        lineScratch_.assign(frameLines_.begin(), frameLines_.end());
        for (size_t i = 0; i < debugSources_.size(); ++i) {
            DebugLineSource fn = debugSources_[i].fn;
            fn(lineScratch_);
        }
        // Sources append after the queued lines, so theirs are the first to be cut.
        if (lineScratch_.size() > kMaxDebugLines) lineScratch_.resize(kMaxDebugLines);
        pass.lines.first = uint32_t(out.lineVertices.size());
        for (const DebugLine& l : lineScratch_) {
            out.lineVertices.push_back({l.a, {}, l.color});
            out.lineVertices.push_back({l.b, {}, l.color});
        }
        pass.lines.count = uint32_t(out.lineVertices.size()) - pass.lines.first;
    }

    // Effects apply to screen cameras only. If both components are enabled, DepthOfField wins; the
    // mobile one leaves bloom at its default of 0.
    if (q.imageEffects && pass.target < 0) {
        const GameObject& g = cam.gameObject();
        const auto* dof = g.getComponent<DepthOfField>();
        const auto* mobile = g.getComponent<MobileDepthOfField>();
        if (dof && dof->isActiveAndEnabled()) {
            pass.post.kind = PostEffectKind::DepthOfField;
            pass.post.focalDistance = dof->focalDistance;
            // A tiny minimum keeps the range above zero, since blur strength is spread over it.
            pass.post.focalRange = std::max(dof->focalRange, 1e-3f);
            pass.post.blurRadius = std::max(dof->blurRadius, 0.0f);
            pass.post.bloomThreshold = mathf::clamp01(dof->bloomThreshold);
            pass.post.bloomIntensity = std::max(dof->bloomIntensity, 0.0f);
        } else if (mobile && mobile->isActiveAndEnabled()) {
            pass.post.kind = PostEffectKind::MobileDepthOfField;
            pass.post.focalDistance = mobile->focalDistance;
            pass.post.focalRange = std::max(mobile->focalRange, 1e-3f);
            pass.post.blurRadius = std::max(mobile->blurRadius, 0.0f);
        }
    }
    out.passes.push_back(pass);
}

// Needs either a pass or a shadowSpan: with a null pass the opaque span goes to shadowSpan and
// blended items are ignored.
void Renderer::flushMeshes(RenderCommandList& out, CameraPass* pass, Span* shadowSpan) {
    order_.clear();
    for (uint32_t i = 0; i < items_.size(); ++i)
        if (items_[i].blend == BlendMode::Opaque)
            order_.push_back({items_[i].key, items_[i].depth, i});
    // Batches by key; inside a batch nearest first, so the depth test rejects early. The
    // keys are sorted apart from the items, which are large, and equal depths keep the
    // order the items came in.
    std::sort(order_.begin(), order_.end(), [](const SortKey& x, const SortKey& y) {
        if (x.key != y.key) return x.key < y.key;
        if (x.depth != y.depth) return x.depth < y.depth;
        return x.item < y.item;
    });
    Span& span = pass ? pass->opaque : *shadowSpan;
    // Batches are appended to an array shared by all passes, so a pass is described by its start
    // and count there.
    span.first = uint32_t(out.meshBatches.size());
    for (size_t i = 0; i < order_.size();) {
        // All fields the key is built from are equal within a run, so the first item can describe
        // the batch. Sorted keys 7, 7, 9 give two batches with 2 and 1 instances.
        const auto& head = items_[order_[i].item];
        MeshBatch b;
        b.mesh = head.mesh;
        b.texture = head.texture;
        b.blend = BlendMode::Opaque;
        b.lit = head.lit;
        b.receiveShadows = head.receiveShadows;
        b.instances.first = uint32_t(out.instances.size());
        size_t j = i;
        for (; j < order_.size() && order_[j].key == head.key; ++j) {
            const auto& it = items_[order_[j].item];
            out.instances.push_back({it.model, it.color, it.uvTransform});
        }
        b.instances.count = uint32_t(j - i);
        out.meshBatches.push_back(b);
        // Jumps past the finished run. The inner loop accepts at least the head itself, so the
        // outer loop cannot stall.
        i = j;
    }
    span.count = uint32_t(out.meshBatches.size()) - span.first;
    if (!pass) return;

    // Blended meshes: one batch each, ordered with the world triangles in flushWorld.
    pass->blended.first = uint32_t(out.blendedDraws.size());
    // These batches come after the opaque span was counted and so stay outside it; they are
    // reached only through blendedDraws.
    for (const auto& it : items_) {
        if (it.blend == BlendMode::Opaque) continue;
        MeshBatch b;
        b.mesh = it.mesh;
        b.texture = it.texture;
        b.blend = it.blend;
        b.lit = it.lit;
        b.receiveShadows = it.receiveShadows;
        b.instances = {uint32_t(out.instances.size()), 1};
        out.instances.push_back({it.model, it.color, it.uvTransform});
        // The index is taken before the batch is pushed, so it names the batch about to be added.
        out.blendedDraws.push_back({BlendedDraw::Kind::Mesh, uint32_t(out.meshBatches.size())});
        out.meshBatches.push_back(b);
    }
}

void Renderer::flushWorld(RenderCommandList& out, CameraPass& pass) {
    // World indices count from the start of world_, but the frame joins the vertices of all
    // cameras; with 100 already there, index 2 becomes 102.
    const auto base = uint32_t(out.worldVertices.size());
    out.worldVertices.insert(out.worldVertices.end(), world_.vertices().begin(),
                             world_.vertices().end());
    // The third row of the view matrix is the camera's forward axis in world space, so depth here
    // matches the one in RenderContext::addMesh().
    const Vec3 forward{pass.view.at(2, 0), pass.view.at(2, 1), pass.view.at(2, 2)};
    pass.opaqueWorld.first = uint32_t(out.worldBatches.size());
    // Held back so that the opaque batches stay contiguous and one span can name them.
    std::vector<WorldBatch> blended;
    for (const WorldCommand& c : world_.commands()) {
        // Skipping empty commands also keeps the division by the index count below from dividing
        // by zero.
        if (c.indexCount == 0) continue;
        WorldBatch b;
        b.texture = out.textureIndex(c.texture);
        b.blend = c.blend;
        b.indices.first = uint32_t(out.worldIndices.size());
        b.indices.count = c.indexCount;
        for (uint32_t k = 0; k < c.indexCount; ++k)
            out.worldIndices.push_back(base + world_.indices()[c.firstIndex + k]);
        if (c.blend == BlendMode::Opaque)
            out.worldBatches.push_back(b);
        else
            blended.push_back(b);
    }
    pass.opaqueWorld.count = uint32_t(out.worldBatches.size()) - pass.opaqueWorld.first;

    // Every blended draw of the pass, farthest first: meshes by their origin, world
    // triangles by the centre of their vertices.
    std::vector<std::pair<float, BlendedDraw>> sorted;
    // From this position on, the list holds only this pass's blended meshes, so every index refers
    // to meshBatches.
    for (uint32_t i = pass.blended.first; i < out.blendedDraws.size(); ++i) {
        const MeshInstance& inst =
            out.instances[out.meshBatches[out.blendedDraws[i].index].instances.first];
        const Vec3 at{inst.model.m[12], inst.model.m[13], inst.model.m[14]};
        sorted.emplace_back(Vec3::dot(at - pass.position, forward), out.blendedDraws[i]);
    }
    for (const WorldBatch& b : blended) {
        // Averages over indices, so a vertex shared by two triangles counts twice.
        Vec3 sum;
        for (uint32_t k = 0; k < b.indices.count; ++k)
            sum += out.worldVertices[out.worldIndices[b.indices.first + k]].position;
        const Vec3 centre = sum / float(b.indices.count);
        sorted.emplace_back(
            Vec3::dot(centre - pass.position, forward),
            BlendedDraw{BlendedDraw::Kind::World, uint32_t(out.worldBatches.size())});
        out.worldBatches.push_back(b);
    }
    // Stable, so at equal depth meshes come before world triangles and both keep the order they
    // were recorded in.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    // Drops the unsorted mesh entries, which are also in sorted, and writes the merged order in
    // their place.
    out.blendedDraws.resize(pass.blended.first);
    for (const auto& [depth, d] : sorted)
        out.blendedDraws.push_back(d);
    pass.blended.count = uint32_t(out.blendedDraws.size()) - pass.blended.first;
}

// ---------------------------------------------------------------- frames and pictures

void Renderer::renderFrame() {
    if (!backend_) {
        // Nothing will consume the queued lines, so they are dropped here instead of lingering
        // until a later frame.
        frameLines_.clear();
        return;
    }
    record(frame_);
    backend_->execute(frame_);
    drawnOnce_ = true;
    // Only a back end that draws pictures has something to show; a recording one leaves the window
    // alone.
    if (window_ && backend_->drawsPictures()) window_->swap();
}

void Renderer::lateFrame() {
    if (settings_.drawEveryFrame && !paused_) {
        renderFrame();
    } else {
        // A skipped frame still discards its lines, or a pause would fill the queue with old ones.
        frameLines_.clear();
    }
}

bool Renderer::screenshot(std::string_view file) {
    // False means that no picture can be taken at all. Once past this point the result is true,
    // and a failed read or write shows only in the log.
    if (!backend_ || !backend_->drawsPictures()) return false;
    // If frames are not drawn regularly, the last one may be missing or out of date, so a fresh
    // one is drawn; it is not swapped to the window.
    if (!settings_.drawEveryFrame || !drawnOnce_) {
        record(frame_);
        backend_->execute(frame_);
        drawnOnce_ = true;
    }
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!backend_->readPixels(rgba, w, h)) {
        engine_.log().error("screenshot '{0}': the frame cannot be read back", file);
        return true;
    }
    if (writePng(std::string(file), rgba, w, h))
        engine_.log().info("screenshot '{0}' written", file);
    else
        engine_.log().error("screenshot '{0}' cannot be written", file);
    return true;
}

bool Renderer::writePng(const std::string& file, const std::vector<uint8_t>& rgba, int width,
                        int height) {
    // Four bytes per pixel, so 2 by 2 needs 16. The product is taken in size_t so large sizes do
    // not overflow int, and a short buffer is refused before the writer reads past its end.
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) return false;
    return stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace engine
