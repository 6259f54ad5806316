// One frame recorded by the renderer for a back end: passes (shadow map, each camera, the
// screen overlay), batches of instanced meshes, world triangles and lines, lights and the
// resources they use. It names no GPU object, so a recording back end can keep it as is.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/math/Mat4.h"
#include "engine/render/BlendMode.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Texture.h"
#include "engine/render/WorldDrawList.h"

namespace engine {

/// A run of entries in one of the list's arrays.
struct Span {
    uint32_t first = 0, count = 0;
};

/// One drawn copy of a mesh.
struct MeshInstance {
    Mat4 model;
    Color color;       ///< material colour times tint
    Vec4 uvTransform;  ///< uv * (z, w) + (x, y)
};

/// Instances of one mesh that share texture, blending and lighting.
struct MeshBatch {
    uint32_t mesh = 0;     ///< index into meshes
    int32_t texture = -1;  ///< index into textures; -1: white
    BlendMode blend = BlendMode::Opaque;
    bool lit = true;
    bool receiveShadows = true;
    Span instances;
};

/// World triangles of one texture and blend mode.
struct WorldBatch {
    int32_t texture = -1;
    BlendMode blend = BlendMode::Transparent;
    Span indices;  ///< into worldIndices
};

/// A blended draw of a camera pass, in back-to-front order.
struct BlendedDraw {
    enum class Kind : uint8_t { Mesh, World };
    Kind kind = Kind::Mesh;
    uint32_t index = 0;  ///< into meshBatches or worldBatches
};

struct LightData {
    LightType type = LightType::Directional;
    Vec3 position;
    Vec3 direction;    ///< where the light shines, unit length
    Color color;       ///< colour times intensity
    float range = 10;  ///< scene units
    float spotCosOuter = 0, spotCosInner = 0;
    bool castsShadows = false;  ///< the frame's shadow map belongs to this light
};

enum class PostEffectKind { None, DepthOfField, MobileDepthOfField };

struct PostEffectData {
    PostEffectKind kind = PostEffectKind::None;
    float focalDistance = 10;  ///< scene units from the camera that stay sharp
    float focalRange = 5;      ///< scene units over which the blur reaches full strength
    float blurRadius = 4;      ///< pixels of the full-size image
    float bloomThreshold = 1;  ///< 0..1 brightness above which colour glows
    float bloomIntensity = 0;
};

struct CameraPass {
    int32_t target = -1;    ///< texture index of a render texture; -1: the screen
    Vec2 targetSize;        ///< pixels
    ViewportRect viewport;  ///< pixels of the target
    Camera::ClearFlags clear = Camera::ClearFlags::Sky;
    Color clearColor, skyTop, skyHorizon;
    Mat4 view, projection;
    Vec3 position;
    float nearZ = 0.3f, farZ = 1000;
    bool fog = false;
    Color fogColor;
    float fogStart = 0, fogEnd = 300;
    Color ambient;
    Span lights;
    bool shadows = false;  ///< draws the frame's shadow map onto its receivers
    Span opaque;           ///< meshBatches
    Span opaqueWorld;      ///< worldBatches with BlendMode::Opaque
    Span blended;          ///< blendedDraws, back to front
    Span lines;            ///< lineVertices, two per line
    PostEffectData post;
};

struct ShadowPass {
    bool active = false;
    Mat4 viewProjection;  ///< world to the light's clip space
    int mapSize = 0;      ///< pixels per side
    bool soft = false;
    float strength = 1;  ///< 0..1, how dark a shadow is
    Span batches;        ///< meshBatches drawn into the map
};

struct RenderCommandList {
    Vec2 screenSize;        ///< pixels
    float renderScale = 1;  ///< of the 3D view against the screen

    ShadowPass shadow;
    std::vector<CameraPass> passes;  ///< in drawing order
    std::vector<MeshBatch> meshBatches;
    std::vector<MeshInstance> instances;
    std::vector<WorldBatch> worldBatches;
    std::vector<Vertex3D> worldVertices;
    std::vector<uint32_t> worldIndices;
    std::vector<BlendedDraw> blendedDraws;
    std::vector<Vertex3D> lineVertices;
    std::vector<LightData> lights;
    DrawList2D overlay;  ///< screen-space triangles over everything

    std::vector<std::shared_ptr<const Mesh>> meshes;
    std::vector<std::shared_ptr<Texture>> textures;

    /// Empties the frame, keeping the arrays' memory.
    void clear();
    uint32_t meshIndex(const std::shared_ptr<const Mesh>& mesh);
    int32_t textureIndex(const std::shared_ptr<Texture>& texture);  ///< -1 for null
    size_t drawCallCount() const;

private:
    std::unordered_map<const Mesh*, uint32_t> meshLookup_;
    const Mesh* lastMesh_ = nullptr;
    uint32_t lastMeshIndex_ = 0;
    std::unordered_map<const Texture*, int32_t> textureLookup_;
};

}  // namespace engine
