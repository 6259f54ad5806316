/*
 * Draws one recorded frame with OpenGL and keeps the finished picture so that it can be read back.
 * Creation loads the GL functions, compiles the programs and builds the shared buffers; each
 * execute then uploads the frame's data, renders the shadow map, runs the camera passes, stretches
 * the scene to full size, draws the overlay and copies the result to the window. Textures and
 * meshes are cached by address with a weak owner and a version, so unchanged ones are not uploaded
 * again. GL state outlives each step, so the order of binds and switches matters throughout.
 */
#include "engine/render/GlBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <string>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/GlFunctions.h"
#include "engine/render/GlShaders.h"
#include "engine/render/RenderCommandList.h"
#include "engine/render/Window.h"

namespace engine {

namespace {

constexpr GLsizei kMeshFloats = 12;  ///< position 3, normal 3, colour 4, uv 2
constexpr GLsizei kMeshStride = kMeshFloats * sizeof(float);
constexpr float kShadowNormalOffsetTexels = 1.5f;  ///< pushes lookups off the surface
// Pushes depths in the shadow map away from the light so that a surface does not shadow itself;
// the factor grows with the slope, the units are a constant part.
constexpr float kPolygonOffsetFactor = 1.5f, kPolygonOffsetUnits = 4.0f;
// Units used by one program must differ: the lit program samples 0 and 1 together, and the depth
// of field step samples 0, 2 and 3.
constexpr int kLitTextureUnit = 0, kShadowUnit = 1, kBlurUnit = 2, kDepthUnit = 3;

static_assert(sizeof(Vertex3D) == 9 * sizeof(float), "world vertices upload as they are");
static_assert(sizeof(Vertex2D) == 8 * sizeof(float), "overlay vertices upload as they are");
// An instance is read as six groups of four floats at locations 4 to 9, so colour at float 16
// lands on location 8 and uvTransform at float 20 on location 9. Moving a field means changing
// drawMeshBatch as well.
static_assert(sizeof(MeshInstance) == 24 * sizeof(float), "instances upload as they are");
static_assert(offsetof(MeshInstance, color) == 16 * sizeof(float));
static_assert(offsetof(MeshInstance, uvTransform) == 20 * sizeof(float));

// With a buffer bound, GL takes its pointer arguments as byte offsets into that buffer, hence the
// cast from a number.
const void* offsetPtr(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

/// A framebuffer with optional colour and depth images.
struct Target {
    // Zero means no such object; destroyTarget and ensureTarget both rely on it.
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
};

// Remembers uniform locations by name, so the driver is asked once per name and program. The
// locations hold only for this id.
struct Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> uniforms;
};

}  // namespace

// Owns every GL object of the back end. It keeps plain references to the window and the log, so
// both must outlive it.
struct GlBackend::Impl {
    Impl(Window& w, Log& l) : window(w), log(l) {}
    ~Impl();

    Window& window;
    Log& log;
    GlFunctions gl;
    Program lit, depth, world, overlay, sky, copy, blur, dof;
    GLuint samplers[2][2] = {};  ///< [bilinear][repeat]
    GLuint white = 0, emptyVao = 0;
    GLuint instanceVbo = 0, worldVao = 0, worldVbo = 0, worldIbo = 0;
    GLuint lineVao = 0, lineVbo = 0, overlayVao = 0, overlayVbo = 0, overlayIbo = 0;
    // scene and post have the scaled render size, half1 and half2 the blur's lower resolution, and
    // frame the full screen size; shadow is square and holds depth only.
    Target scene, post, half1, half2, frame, shadow;
    bool haveFrame = false;
    // Shared by checkErrors and ensureTarget, so whichever reports first silences the other for
    // the life of the back end.
    bool reportedError = false;

    struct TextureEntry {
        // Weak, so the cache never keeps a texture alive; sweep frees the GL side once the last
        // outside owner has gone.
        std::weak_ptr<Texture> owner;
        GLuint id = 0;
        uint64_t version = 0;
        int width = 0, height = 0;
        Target target;  ///< render targets only
    };
    struct MeshEntry {
        std::weak_ptr<const Mesh> owner;
        GLuint vao = 0, vbo = 0, ibo = 0;
        uint64_t version = 0;
        GLsizei indexCount = 0;
    };
    std::unordered_map<const Texture*, TextureEntry> textures;
    std::unordered_map<const Mesh*, MeshEntry> meshes;
    // This frame's resources by the command list's indices.
    struct BoundTexture {
        GLuint id = 0;
        bool flip = false;
        bool bilinear = true;
        // Set only for render targets; a pass that names any other texture as its target is
        // skipped.
        Target* target = nullptr;
    };
    // Both lists are rebuilt by each execute. The pointers in them lead into the maps above, whose
    // elements stay put when other entries are added, and sweep removes only entries whose owner
    // is gone.
    std::vector<BoundTexture> frameTextures;
    std::vector<const MeshEntry*> frameMeshes;

    bool init();
    GLuint compile(const char* vs, const char* fs, const char* name);
    bool program(Program& p, const char* vs, const char* fs, const char* name);
    GLint u(Program& p, const char* name);
    void ensureTarget(Target& t, int w, int h, bool color, bool depthImage, bool shadowCompare);
    void destroyTarget(Target& t);
    BoundTexture textureFor(const std::shared_ptr<Texture>& t);
    const MeshEntry* meshFor(const std::shared_ptr<const Mesh>& m);
    void sweep();
    void bindTexture(int unit, const BoundTexture* t, bool repeat);
    void drawMeshBatch(const MeshBatch& b, Program& p, bool withMaterial);
    void drawWorldBatch(const WorldBatch& b);
    void setBlend(BlendMode m);
    void setPassUniforms(Program& p, const RenderCommandList& f, const CameraPass& pass);
    void setLitUniforms(const RenderCommandList& f, const CameraPass& pass);
    void drawSky(const RenderCommandList& f, const CameraPass& pass);
    void runPost(const RenderCommandList& f, const CameraPass& pass, int x, int y, int w, int h);
    void fullscreen();
    void execute(const RenderCommandList& f);
    void checkErrors();
};

// ---------------------------------------------------------------- set-up

GLuint GlBackend::Impl::compile(const char* vs, const char* fs, const char* name) {
    // Returns 0 after logging the compiler's message. The buffer starts zeroed and one byte is
    // held back, so the text always ends in a null.
    auto shader = [&](GLenum type, const char* src) -> GLuint {
        GLuint s = gl.CreateShader(type);
        gl.ShaderSource(s, 1, &src, nullptr);
        gl.CompileShader(s);
        GLint ok = 0;
        gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char text[2048] = {};
            gl.GetShaderInfoLog(s, sizeof(text) - 1, nullptr, text);
            log.error("GL: shader '{0}' does not compile: {1}", name, text);
            gl.DeleteShader(s);
            return 0;
        }
        return s;
    };
    // Both stages compile before either is checked, so one run logs the errors of both.
    GLuint v = shader(GL_VERTEX_SHADER, vs), f = shader(GL_FRAGMENT_SHADER, fs);
    if (!v || !f) {
        if (v) gl.DeleteShader(v);
        if (f) gl.DeleteShader(f);
        return 0;
    }
    GLuint p = gl.CreateProgram();
    gl.AttachShader(p, v);
    gl.AttachShader(p, f);
    gl.LinkProgram(p);
    // Once attached, the shaders are only marked for deletion here and go away together with the
    // program.
    gl.DeleteShader(v);
    gl.DeleteShader(f);
    GLint ok = 0;
    gl.GetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char text[2048] = {};
        gl.GetProgramInfoLog(p, sizeof(text) - 1, nullptr, text);
        log.error("GL: program '{0}' does not link: {1}", name, text);
        gl.DeleteProgram(p);
        return 0;
    }
    return p;
}

bool GlBackend::Impl::program(Program& p, const char* vs, const char* fs, const char* name) {
    p.id = compile(vs, fs, name);
    return p.id != 0;
}

GLint GlBackend::Impl::u(Program& p, const char* name) {
    auto it = p.uniforms.find(name);
    // A name the program does not use is cached as -1, which the glUniform calls ignore, so
    // callers need no check.
    if (it != p.uniforms.end()) return it->second;
    GLint loc = gl.GetUniformLocation(p.id, name);
    p.uniforms.emplace(name, loc);
    return loc;
}

// Must succeed before anything else is called. On failure create drops the object, and the
// destructor then meets ids that are still 0, which the GL delete calls skip.
bool GlBackend::Impl::init() {
    if (const char* missing = gl.load(SDL_GL_GetProcAddress)) {
        log.error("GL: the context has no {0}", missing);
        return false;
    }
    const auto* version = reinterpret_cast<const char*>(gl.GetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(gl.GetString(GL_RENDERER));
    log.info("GL: {0} on {1}", version ? version : "?", renderer ? renderer : "?");
    using namespace glsl;
    // The chain stops at the first program that fails, so later ones are neither compiled nor
    // logged.
    if (!program(lit, kLitVertex, kLitFragment, "lit") ||
        !program(depth, kDepthVertex, kDepthFragment, "depth") ||
        !program(world, kWorldVertex, kWorldFragment, "world") ||
        !program(overlay, kOverlayVertex, kOverlayFragment, "overlay") ||
        !program(sky, kFullscreenVertex, kSkyFragment, "sky") ||
        !program(copy, kFullscreenVertex, kCopyFragment, "copy") ||
        !program(blur, kFullscreenVertex, kBlurFragment, "blur") ||
        !program(dof, kFullscreenVertex, kDepthOfFieldFragment, "depth of field"))
        return false;

    // Sampler objects override a texture's own filter and wrap settings. That lets one texture
    // repeat on a mesh and clamp in the overlay without its parameters being changed between
    // draws.
    for (int bilinear = 0; bilinear < 2; ++bilinear)
        for (int repeat = 0; repeat < 2; ++repeat) {
            GLuint& s = samplers[bilinear][repeat];
            gl.GenSamplers(1, &s);
            GLint filter = bilinear ? GL_LINEAR : GL_NEAREST;
            GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
            gl.SamplerParameteri(s, GL_TEXTURE_MIN_FILTER, filter);
            gl.SamplerParameteri(s, GL_TEXTURE_MAG_FILTER, filter);
            gl.SamplerParameteri(s, GL_TEXTURE_WRAP_S, wrap);
            gl.SamplerParameteri(s, GL_TEXTURE_WRAP_T, wrap);
        }
    // Bound by bindTexture for draws that have no texture, so they sample plain white and need no
    // program of their own.
    const uint8_t px[4] = {255, 255, 255, 255};
    gl.GenTextures(1, &white);
    gl.BindTexture(GL_TEXTURE_2D, white);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // A core profile context refuses to draw without a vertex array, even when no attribute is
    // read; fullscreen binds this one.
    gl.GenVertexArrays(1, &emptyVao);
    gl.GenBuffers(1, &instanceVbo);
    // World triangles and lines share the vertex layout of Vertex3D.
    auto worldLayout = [&](GLuint& vao, GLuint& vbo, GLuint* ibo) {
        gl.GenVertexArrays(1, &vao);
        gl.GenBuffers(1, &vbo);
        gl.BindVertexArray(vao);
        gl.BindBuffer(GL_ARRAY_BUFFER, vbo);
        const GLsizei stride = sizeof(Vertex3D);
        gl.EnableVertexAttribArray(0);
        gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, offsetPtr(0));
        gl.EnableVertexAttribArray(1);
        gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, offsetPtr(offsetof(Vertex3D, uv)));
        gl.EnableVertexAttribArray(2);
        gl.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                               offsetPtr(offsetof(Vertex3D, color)));
        // The element buffer binding is stored in the vertex array, so it has to be made while
        // that array is bound. Lines are drawn without indices and pass null.
        if (ibo) {
            gl.GenBuffers(1, ibo);
            gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, *ibo);
        }
        gl.BindVertexArray(0);
    };
    // Attribute pointers remember the buffer bound at the time they are set, so later uploads to
    // these buffers need no new layout.
    worldLayout(worldVao, worldVbo, &worldIbo);
    worldLayout(lineVao, lineVbo, nullptr);

    gl.GenVertexArrays(1, &overlayVao);
    gl.GenBuffers(1, &overlayVbo);
    gl.GenBuffers(1, &overlayIbo);
    gl.BindVertexArray(overlayVao);
    gl.BindBuffer(GL_ARRAY_BUFFER, overlayVbo);
    const GLsizei stride2 = sizeof(Vertex2D);
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride2, offsetPtr(0));
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride2, offsetPtr(offsetof(Vertex2D, uv)));
    gl.EnableVertexAttribArray(2);
    gl.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride2, offsetPtr(offsetof(Vertex2D, color)));
    // Recorded in overlayVao, as above; unbinding the array afterwards keeps later element buffer
    // binds from changing it.
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIbo);
    gl.BindVertexArray(0);
    // A 1 x 1 shadow map so that the shadow sampler always has a depth image to point at.
    ensureTarget(shadow, 1, 1, false, true, true);
    checkErrors();
    return true;
}

GlBackend::Impl::~Impl() {
    if (!gl.DeleteTextures) return;  // never started
    window.glContext();
    // An entry holds either a plain texture id or a render target's images, so both are released
    // and the empty one does nothing.
    for (auto& [key, e] : textures) {
        if (e.id) gl.DeleteTextures(1, &e.id);
        destroyTarget(e.target);
    }
    for (auto& [key, e] : meshes) {
        gl.DeleteVertexArrays(1, &e.vao);
        gl.DeleteBuffers(1, &e.vbo);
        gl.DeleteBuffers(1, &e.ibo);
    }
    for (Target* t : {&scene, &post, &half1, &half2, &frame, &shadow})
        destroyTarget(*t);
    for (Program* p : {&lit, &depth, &world, &overlay, &sky, &copy, &blur, &dof})
        if (p->id) gl.DeleteProgram(p->id);
    for (auto& row : samplers)
        gl.DeleteSamplers(2, row);
    gl.DeleteTextures(1, &white);
    for (GLuint* vao : {&emptyVao, &worldVao, &lineVao, &overlayVao})
        gl.DeleteVertexArrays(1, vao);
    for (GLuint* b : {&instanceVbo, &worldVbo, &worldIbo, &lineVbo, &overlayVbo, &overlayIbo})
        gl.DeleteBuffers(1, b);
}

void GlBackend::Impl::checkErrors() {
    // Takes one error from GL per call, and takes it even after a report was made, so the flag
    // limits the log and not the query.
    GLenum e = gl.GetError();
    if (e != GL_NO_ERROR && !reportedError) {
        reportedError = true;  // once: a broken driver would fill the log every frame
        log.error("GL: error 0x{0}", std::to_string(e));
    }
}

// ---------------------------------------------------------------- resources

void GlBackend::Impl::destroyTarget(Target& t) {
    if (t.fbo) gl.DeleteFramebuffers(1, &t.fbo);
    if (t.color) gl.DeleteTextures(1, &t.color);
    if (t.depth) gl.DeleteTextures(1, &t.depth);
    // Clearing the ids makes a second call harmless and tells ensureTarget that it has to build
    // anew.
    t = Target{};
}

// Makes sure a framebuffer of exactly w x h exists, and keeps the present one when the size is the
// same. The three flags are not compared, so a given target must be asked for with the same flags
// each time. A rebuild loses the old contents and leaves the new framebuffer bound.
void GlBackend::Impl::ensureTarget(Target& t, int w, int h, bool color, bool depthImage,
                                   bool shadowCompare) {
    if (t.fbo && t.width == w && t.height == h) return;
    destroyTarget(t);
    t.width = w;
    t.height = h;
    gl.GenFramebuffers(1, &t.fbo);
    gl.BindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    if (color) {
        gl.GenTextures(1, &t.color);
        gl.BindTexture(GL_TEXTURE_2D, t.color);
        // Null data only reserves storage; the pixels are undefined until something clears or
        // draws them.
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    } else {
        // A framebuffer without a colour image has to name no draw or read buffer, or some drivers
        // call it incomplete.
        const GLenum none = GL_NONE;
        gl.DrawBuffers(1, &none);
        gl.ReadBuffer(GL_NONE);
    }
    if (depthImage) {
        gl.GenTextures(1, &t.depth);
        gl.BindTexture(GL_TEXTURE_2D, t.depth);
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, w, h, 0, GL_DEPTH_COMPONENT,
                      GL_UNSIGNED_INT, nullptr);
        // Depth images filter only when compared (hardware shadow filtering).
        GLint filter = shadowCompare ? GL_LINEAR : GL_NEAREST;
        // These settings do take effect, because depth images are bound with sampler 0, unlike
        // colour images, which get a sampler object.
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        if (shadowCompare) {
            // A lookup then returns the result of comparing a reference depth with the stored one,
            // and 1 means the reference is not farther. Linear filtering blends those results over
            // neighbouring texels.
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        }
        gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, t.depth, 0);
    }
    GLenum status = gl.CheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE && !reportedError) {
        reportedError = true;
        log.error("GL: a {0} x {1} framebuffer is incomplete ({2})", w, h, int(status));
    }
}

// Finds or makes the GL side of a texture and brings it up to date. The pointer must not be null,
// which the callers check first. The result is a small copy for binding, but its target pointer
// leads into the cache entry.
GlBackend::Impl::BoundTexture GlBackend::Impl::textureFor(const std::shared_ptr<Texture>& t) {
    TextureEntry& e = textures[t.get()];
    if (e.owner.lock() != t) {
        // A new image, or a new one at the address of one that is gone.
        if (e.id) gl.DeleteTextures(1, &e.id);
        destroyTarget(e.target);
        e = TextureEntry{};
        e.owner = t;
    }
    BoundTexture b;
    // Read on every call, so a changed filter takes effect without a new upload.
    b.bilinear = t->filter() == FilterMode::Bilinear;
    if (t->isRenderTarget()) {
        // Render targets have no pixels to upload; a changed size rebuilds both images here.
        // Colour and depth are both made, since camera passes test depth.
        ensureTarget(e.target, t->width(), t->height(), true, true, false);
        b.id = e.target.color;
        b.flip = true;  // GL's first row is the bottom one
        b.target = &e.target;
        return b;
    }
    if (!e.id) gl.GenTextures(1, &e.id);
    // Pixels go to GL only when the version has moved since the last upload.
    if (e.version != t->version()) {
        gl.BindTexture(GL_TEXTURE_2D, e.id);
        gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const void* px = t->pixels().empty() ? nullptr : t->pixels().data();
        // The same size reuses the storage. A fresh entry is 0 x 0, so a first upload takes the
        // other branch, which allocates.
        if (e.width == t->width() && e.height == t->height()) {
            gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t->width(), t->height(), GL_RGBA,
                             GL_UNSIGNED_BYTE, px);
        } else {
            gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA,
                          GL_UNSIGNED_BYTE, px);
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        }
        e.width = t->width();
        e.height = t->height();
        e.version = t->version();
    }
    b.id = e.id;
    return b;
}

// The mesh counterpart of textureFor: it checks the owner, builds the vertex array once, then
// refills the buffers when the version changes. The pointer must not be null.
const GlBackend::Impl::MeshEntry* GlBackend::Impl::meshFor(const std::shared_ptr<const Mesh>& m) {
    MeshEntry& e = meshes[m.get()];
    // A new entry has no owner and so comes through here too; its vao is 0, and nothing is
    // deleted.
    if (e.owner.lock() != m) {
        if (e.vao) {
            gl.DeleteVertexArrays(1, &e.vao);
            gl.DeleteBuffers(1, &e.vbo);
            gl.DeleteBuffers(1, &e.ibo);
        }
        e = MeshEntry{};
        e.owner = m;
    }
    if (!e.vao) {
        gl.GenVertexArrays(1, &e.vao);
        gl.GenBuffers(1, &e.vbo);
        gl.GenBuffers(1, &e.ibo);
        gl.BindVertexArray(e.vao);
        gl.BindBuffer(GL_ARRAY_BUFFER, e.vbo);
        // Floats per attribute, in the order the upload below packs them: byte offsets 0, 12, 24
        // and 40 in a stride of 48.
        const int sizes[4] = {3, 3, 4, 2};
        size_t offset = 0;
        for (GLuint loc = 0; loc < 4; ++loc) {
            gl.EnableVertexAttribArray(loc);
            gl.VertexAttribPointer(loc, sizes[loc], GL_FLOAT, GL_FALSE, kMeshStride,
                                   offsetPtr(offset));
            offset += size_t(sizes[loc]) * sizeof(float);
        }
        // A divisor of 1 steps these attributes once per instance instead of once per vertex.
        // Their pointers are left to drawMeshBatch, because the offset depends on the batch.
        for (GLuint loc = 4; loc < 10; ++loc) {
            gl.EnableVertexAttribArray(loc);
            gl.VertexAttribDivisor(loc, 1);
        }
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ibo);
        gl.BindVertexArray(0);
    }
    if (e.version != m->version()) {
        std::vector<float> v;
        v.reserve(m->vertexCount() * kMeshFloats);
        // Packs the separate arrays into one stream. Normals, colours and uvs are read at each
        // position's index, so each array must hold at least vertexCount() entries.
        for (size_t i = 0; i < m->vertexCount(); ++i) {
            const Vec3 &p = m->positions()[i], &n = m->normals()[i];
            const Color& c = m->colors()[i];
            const Vec2& t = m->uvs()[i];
            v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b, c.a, t.x, t.y});
        }
        // Needed for the index upload: the element buffer target means the one belonging to the
        // bound vertex array, and another mesh's indices could be overwritten otherwise.
        gl.BindVertexArray(e.vao);
        gl.BindBuffer(GL_ARRAY_BUFFER, e.vbo);
        gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(float)), v.data(),
                      GL_STATIC_DRAW);
        gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m->indices().size() * sizeof(uint32_t)),
                      m->indices().data(), GL_STATIC_DRAW);
        gl.BindVertexArray(0);
        e.indexCount = GLsizei(m->indices().size());
        e.version = m->version();
    }
    return &e;
}

// Frees the GL objects of textures and meshes that no longer have an owner. It runs after the
// frame's lookups; the command list still holds shared pointers to what those returned, so the
// frame's own entries survive.
void GlBackend::Impl::sweep() {
    for (auto it = textures.begin(); it != textures.end();) {
        if (it->second.owner.expired()) {
            if (it->second.id) gl.DeleteTextures(1, &it->second.id);
            destroyTarget(it->second.target);
            // erase hands back the next element, since the iterator to the removed one is no
            // longer valid.
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = meshes.begin(); it != meshes.end();) {
        if (it->second.owner.expired()) {
            gl.DeleteVertexArrays(1, &it->second.vao);
            gl.DeleteBuffers(1, &it->second.vbo);
            gl.DeleteBuffers(1, &it->second.ibo);
            it = meshes.erase(it);
        } else {
            ++it;
        }
    }
}

// ---------------------------------------------------------------- drawing

void GlBackend::Impl::bindTexture(int unit, const BoundTexture* t, bool repeat) {
    // Later texture binds go to whichever unit was made active last, so the unit is chosen first.
    // A null texture means the white pixel with the bilinear sampler.
    gl.ActiveTexture(GLenum(GL_TEXTURE0 + unit));
    gl.BindTexture(GL_TEXTURE_2D, t ? t->id : white);
    gl.BindSampler(GLuint(unit), samplers[t && !t->bilinear ? 0 : 1][repeat ? 1 : 0]);
}

// Sets how the next draws mix with the target. Colour and alpha have separate factors so that the
// target's alpha stays meaningful.
void GlBackend::Impl::setBlend(BlendMode m) {
    if (m == BlendMode::Opaque) {
        gl.Disable(GL_BLEND);
        return;
    }
    gl.Enable(GL_BLEND);
    // Additive adds colour weighted by source alpha and leaves the target's alpha alone. The other
    // case is normal mixing: alpha 0.5 over an opaque pixel gives 0.5 + 1 * 0.5 = 1, so it stays
    // opaque.
    if (m == BlendMode::Additive)
        gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
        gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// Draws all instances of one mesh with a single call. The program p must already be in use with
// its pass uniforms set. The shadow pass leaves withMaterial false, as it writes depth alone.
void GlBackend::Impl::drawMeshBatch(const MeshBatch& b, Program& p, bool withMaterial) {
    const MeshEntry* m = frameMeshes[b.mesh];
    // Covers a null mesh in the command list, a mesh without triangles and an empty instance
    // range.
    if (!m || m->indexCount == 0 || b.instances.count == 0) return;
    if (withMaterial) {
        // A negative index means no texture; any other must lie inside the frame's table.
        const BoundTexture* t = b.texture >= 0 ? &frameTextures[size_t(b.texture)] : nullptr;
        bindTexture(kLitTextureUnit, t, true);
        gl.Uniform1i(u(p, "uFlipV"), t && t->flip);
        gl.Uniform1i(u(p, "uLit"), b.lit);
        gl.Uniform1i(u(p, "uReceiveShadows"), b.receiveShadows);
        gl.Uniform1i(u(p, "uAdditive"), b.blend == BlendMode::Additive);
    }
    gl.BindVertexArray(m->vao);
    gl.BindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    // The batch's first instance is reached by moving the attribute pointers. With first = 3 the
    // base is 3 * 96 = 288 bytes, so location 4 starts at 288 and location 5 at 304.
    const size_t base = size_t(b.instances.first) * sizeof(MeshInstance);
    for (GLuint k = 0; k < 6; ++k)
        gl.VertexAttribPointer(4 + k, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                               offsetPtr(base + k * 4 * sizeof(float)));
    gl.DrawElementsInstanced(GL_TRIANGLES, m->indexCount, GL_UNSIGNED_INT, nullptr,
                             GLsizei(b.instances.count));
}

// Draws a run of the shared world triangles; the world program must be in use. Textures are
// clamped here, while meshes repeat theirs.
void GlBackend::Impl::drawWorldBatch(const WorldBatch& b) {
    const BoundTexture* t = b.texture >= 0 ? &frameTextures[size_t(b.texture)] : nullptr;
    bindTexture(kLitTextureUnit, t, false);
    gl.Uniform1i(u(world, "uFlipV"), t && t->flip);
    gl.Uniform1i(u(world, "uAdditive"), b.blend == BlendMode::Additive);
    gl.BindVertexArray(worldVao);
    // The range counts indices but GL wants bytes, so first = 6 becomes an offset of 24.
    gl.DrawElements(GL_TRIANGLES, GLsizei(b.indices.count), GL_UNSIGNED_INT,
                    offsetPtr(size_t(b.indices.first) * sizeof(uint32_t)));
}

// Sets what the lit and world programs have in common. glUniform writes to the program in use, so
// p has to be that program and not merely the source of the locations.
void GlBackend::Impl::setPassUniforms(Program& p, const RenderCommandList&,
                                      const CameraPass& pass) {
    // The view is applied first and the projection second. GL_FALSE makes GL read the matrix
    // column by column.
    const Mat4 vp = pass.projection * pass.view;
    gl.UniformMatrix4fv(u(p, "uViewProjection"), 1, GL_FALSE, vp.m);
    gl.Uniform3f(u(p, "uCameraPosition"), pass.position.x, pass.position.y, pass.position.z);
    // The third component is the on switch for fog.
    gl.Uniform3f(u(p, "uFog"), pass.fogStart, pass.fogEnd, pass.fog ? 1.0f : 0.0f);
    gl.Uniform3f(u(p, "uFogColor"), pass.fogColor.r, pass.fogColor.g, pass.fogColor.b);
    gl.Uniform1i(u(p, "uTexture"), kLitTextureUnit);
}

// Adds shadow and light data to the shared pass uniforms. It is needed again for each pass, since
// the camera, the ambient colour and the range of lights differ between passes.
void GlBackend::Impl::setLitUniforms(const RenderCommandList& f, const CameraPass& pass) {
    setPassUniforms(lit, f, pass);
    const ShadowPass& s = f.shadow;
    // The pass must want shadows and the frame must have a map; otherwise the mode is 0 and the
    // texel size and offset are 0 too, which also avoids dividing by a map size of 0.
    const bool shadows = pass.shadows && s.active && s.mapSize > 0;
    gl.UniformMatrix4fv(u(lit, "uShadowMatrix"), 1, GL_FALSE, s.viewProjection.m);
    gl.Uniform1i(u(lit, "uShadowMode"), shadows ? (s.soft ? 2 : 1) : 0);
    gl.Uniform1f(u(lit, "uShadowStrength"), s.strength);
    gl.Uniform1f(u(lit, "uShadowTexel"), shadows ? 1.0f / float(s.mapSize) : 0.0f);
    // One shadow texel in world units: the light's orthographic scale is 1 / radius.
    const float scale = std::fabs(s.viewProjection.at(0, 0)) +
                        std::fabs(s.viewProjection.at(0, 1)) + std::fabs(s.viewProjection.at(0, 2));
    // With a first row of (0.05, 0, 0) and a 2048 map, a texel is 2 / (0.05 * 2048), about 0.0195
    // units, and the offset is 1.5 times that, about 0.029. The 2 is the width of clip space from
    // -1 to 1.
    gl.Uniform1f(
        u(lit, "uShadowNormalOffset"),
        shadows && scale > 0 ? kShadowNormalOffsetTexels * 2 / (scale * float(s.mapSize)) : 0.0f);
    gl.Uniform1i(u(lit, "uShadowMap"), kShadowUnit);
    // Bound even when shadows are off, so the shadow lookup keeps a depth image on a unit of its
    // own; init's 1 x 1 map serves until a real one exists.
    gl.ActiveTexture(GL_TEXTURE0 + kShadowUnit);
    gl.BindTexture(GL_TEXTURE_2D, shadow.depth);
    // No sampler object here: one would replace the comparison mode stored in the depth texture.
    gl.BindSampler(kShadowUnit, 0);
    gl.Uniform3f(u(lit, "uAmbient"), pass.ambient.r, pass.ambient.g, pass.ambient.b);

    // Four floats per light in each array, with the spare fourth places carrying the light's type,
    // its range and its shadow flag.
    float pos[4 * kMaxShaderLights] = {}, dir[4 * kMaxShaderLights] = {};
    float col[4 * kMaxShaderLights] = {}, spot[4 * kMaxShaderLights] = {};
    int n = 0;
    // Lights beyond kMaxShaderLights are dropped, so those earliest in the pass's range win.
    for (uint32_t i = 0; i < pass.lights.count && n < kMaxShaderLights; ++i, ++n) {
        const LightData& l = f.lights[pass.lights.first + i];
        float type = l.type == LightType::Directional ? 0.0f
                     : l.type == LightType::Point     ? 1.0f
                                                      : 2.0f;
        const float p4[4] = {l.position.x, l.position.y, l.position.z, type};
        const float d4[4] = {l.direction.x, l.direction.y, l.direction.z, l.range};
        const float c4[4] = {l.color.r, l.color.g, l.color.b, l.castsShadows ? 1.0f : 0.0f};
        const float s4[4] = {l.spotCosOuter, l.spotCosInner, 0, 0};
        // Light n fills floats 4n to 4n + 3, so the third light starts at float 8.
        std::copy(p4, p4 + 4, pos + 4 * n);
        std::copy(d4, d4 + 4, dir + 4 * n);
        std::copy(c4, c4 + 4, col + 4 * n);
        std::copy(s4, s4 + 4, spot + 4 * n);
    }
    gl.Uniform1i(u(lit, "uLightCount"), n);
    if (n > 0) {
        gl.Uniform4fv(u(lit, "uLightPosition"), n, pos);
        gl.Uniform4fv(u(lit, "uLightDirection"), n, dir);
        gl.Uniform4fv(u(lit, "uLightColor"), n, col);
        gl.Uniform4fv(u(lit, "uLightSpot"), n, spot);
    }
}

// Draws three vertices with no attributes, so the vertex shader must make their positions itself.
// Callers first set the program, target, viewport and textures.
void GlBackend::Impl::fullscreen() {
    gl.BindVertexArray(emptyVao);
    gl.DrawArrays(GL_TRIANGLES, 0, 3);
}

void GlBackend::Impl::drawSky(const RenderCommandList&, const CameraPass& pass) {
    // The sky is painted before any geometry and leaves depth untouched, so everything drawn later
    // covers it. The depth test stays off on return, and execute turns it on again.
    gl.Disable(GL_DEPTH_TEST);
    gl.DepthMask(GL_FALSE);
    gl.Disable(GL_BLEND);
    gl.UseProgram(sky.id);
    // The inverse leads from clip space back to the world, which a fullscreen draw needs to find
    // the view direction at each pixel.
    const Mat4 inv = (pass.projection * pass.view).inverse();
    gl.UniformMatrix4fv(u(sky, "uInverseViewProjection"), 1, GL_FALSE, inv.m);
    gl.Uniform3f(u(sky, "uCameraPosition"), pass.position.x, pass.position.y, pass.position.z);
    gl.Uniform3f(u(sky, "uTop"), pass.skyTop.r, pass.skyTop.g, pass.skyTop.b);
    gl.Uniform3f(u(sky, "uHorizon"), pass.skyHorizon.r, pass.skyHorizon.g, pass.skyHorizon.b);
    gl.Uniform3f(u(sky, "uFog"), pass.fogStart, pass.fogEnd, pass.fog ? 1.0f : 0.0f);
    gl.Uniform3f(u(sky, "uFogColor"), pass.fogColor.r, pass.fogColor.g, pass.fogColor.b);
    fullscreen();
    gl.DepthMask(GL_TRUE);
}

// Applies depth of field to one pass's rectangle of the scene. It shrinks the picture into half1,
// blurs across into half2 and down back into half1, mixes sharp and blurred by depth into post,
// then copies that over the scene. The rectangle is in scaled scene pixels.
void GlBackend::Impl::runPost(const RenderCommandList& f, const CameraPass& pass, int x, int y,
                              int w, int h) {
    // The mobile kind saves work with a blur at a quarter of the size instead of half, and it gets
    // no bloom.
    const bool mobile = pass.post.kind == PostEffectKind::MobileDepthOfField;
    const int div = mobile ? 4 : 2;  // the blur's resolution divider
    // At least one pixel, because a very small scene would otherwise divide down to an image of
    // size 0.
    const int hw = std::max(scene.width / div, 1), hh = std::max(scene.height / div, 1);
    ensureTarget(half1, hw, hh, true, false, false);
    ensureTarget(half2, hw, hh, true, false, false);
    const int hx = x / div, hy = y / div, hvw = std::max(w / div, 1), hvh = std::max(h / div, 1);
    // The viewport as fractions of the image: the right half of a 1920 x 1080 scene gives (0.5, 0,
    // 0.5, 1). The low resolution one is worked out from the rounded sizes, so it matches the
    // pixels really written there.
    const float sceneRect[4] = {float(x) / float(scene.width), float(y) / float(scene.height),
                                float(w) / float(scene.width), float(h) / float(scene.height)};
    const float halfRect[4] = {float(hx) / float(hw), float(hy) / float(hh), float(hvw) / float(hw),
                               float(hvh) / float(hh)};
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_BLEND);
    gl.Disable(GL_CULL_FACE);
    gl.Disable(GL_SCISSOR_TEST);
    BoundTexture sharp{scene.color, false, true, nullptr};

    gl.BindFramebuffer(GL_FRAMEBUFFER, half1.fbo);
    gl.Viewport(hx, hy, hvw, hvh);
    gl.UseProgram(copy.id);
    bindTexture(0, &sharp, false);
    gl.Uniform1i(u(copy, "uSource"), 0);
    gl.Uniform4fv(u(copy, "uSourceRect"), 1, sceneRect);
    fullscreen();

    // Nine taps spread so that the outermost lands blurRadius full-size pixels away.
    const float spacing = std::max(pass.post.blurRadius * f.renderScale / float(div) / 4.0f, 0.5f);
    gl.UseProgram(blur.id);
    gl.Uniform1i(u(blur, "uSource"), 0);
    gl.Uniform4fv(u(blur, "uSourceRect"), 1, halfRect);
    BoundTexture a{half1.color, false, true, nullptr}, b{half2.color, false, true, nullptr};
    // Two one-way blurs cost far fewer samples than a square one. They need two images because an
    // image must not be sampled while it is being drawn to.
    gl.BindFramebuffer(GL_FRAMEBUFFER, half2.fbo);
    bindTexture(0, &a, false);
    gl.Uniform2f(u(blur, "uStep"), spacing / float(hw), 0);
    fullscreen();
    gl.BindFramebuffer(GL_FRAMEBUFFER, half1.fbo);
    bindTexture(0, &b, false);
    gl.Uniform2f(u(blur, "uStep"), 0, spacing / float(hh));
    fullscreen();

    // The mix goes to post because it reads both colour and depth from scene.
    gl.BindFramebuffer(GL_FRAMEBUFFER, post.fbo);
    gl.Viewport(x, y, w, h);
    gl.UseProgram(dof.id);
    bindTexture(0, &sharp, false);
    bindTexture(kBlurUnit, &a, false);
    gl.ActiveTexture(GL_TEXTURE0 + kDepthUnit);
    gl.BindTexture(GL_TEXTURE_2D, scene.depth);
    gl.BindSampler(kDepthUnit, 0);
    gl.Uniform1i(u(dof, "uSharp"), 0);
    gl.Uniform1i(u(dof, "uBlurred"), kBlurUnit);
    gl.Uniform1i(u(dof, "uDepth"), kDepthUnit);
    gl.Uniform4fv(u(dof, "uSharpRect"), 1, sceneRect);
    gl.Uniform4fv(u(dof, "uBlurredRect"), 1, halfRect);
    gl.Uniform2f(u(dof, "uClip"), pass.nearZ, pass.farZ);
    gl.Uniform2f(u(dof, "uFocus"), pass.post.focalDistance, pass.post.focalRange);
    gl.Uniform2f(u(dof, "uBloom"), pass.post.bloomThreshold,
                 mobile ? 0.0f : pass.post.bloomIntensity);
    fullscreen();

    // Copied back so that later passes and the final stretch find the result in scene. Only colour
    // is copied; the scene's depth stays as the geometry left it.
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, post.fbo);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, scene.fbo);
    gl.BlitFramebuffer(x, y, x + w, y + h, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl.BindFramebuffer(GL_FRAMEBUFFER, scene.fbo);
}

// Draws a whole frame. Uploads come first, then the shadow map that the lit passes sample, then
// the passes in list order, then the overlay at full resolution so that it stays sharp when the 3D
// view is scaled down.
void GlBackend::Impl::execute(const RenderCommandList& f) {
    window.glContext();
    // Sizes are rounded and kept at 1 or more, since a window of no size would ask for empty
    // framebuffers.
    const int sw = std::max(int(std::lround(f.screenSize.x)), 1);
    const int sh = std::max(int(std::lround(f.screenSize.y)), 1);
    // At 1280 x 720 with a scale of 0.5 the 3D view is 640 x 360; scales outside 0.25 to 1 are
    // pulled to the nearest end.
    const float scale = std::clamp(f.renderScale, 0.25f, 1.0f);
    const int vw = std::max(int(std::lround(float(sw) * scale)), 1);
    const int vh = std::max(int(std::lround(float(sh) * scale)), 1);

    frameTextures.clear();
    // An entry is added even for a null pointer, because batches find textures and meshes by their
    // position in the command list.
    for (const auto& t : f.textures)
        frameTextures.push_back(t ? textureFor(t) : BoundTexture{});
    frameMeshes.clear();
    for (const auto& m : f.meshes)
        frameMeshes.push_back(m ? meshFor(m) : nullptr);
    sweep();

    gl.BindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    // Every buffer is refilled in one go for the frame; batches then pick their ranges by offset.
    gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(f.instances.size() * sizeof(MeshInstance)),
                  f.instances.data(), GL_STREAM_DRAW);
    gl.BindVertexArray(worldVao);
    gl.BindBuffer(GL_ARRAY_BUFFER, worldVbo);
    gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(f.worldVertices.size() * sizeof(Vertex3D)),
                  f.worldVertices.data(), GL_STREAM_DRAW);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(f.worldIndices.size() * sizeof(uint32_t)),
                  f.worldIndices.data(), GL_STREAM_DRAW);
    // worldVao is still bound, but the array buffer binding is not part of a vertex array, so this
    // does not disturb it.
    gl.BindBuffer(GL_ARRAY_BUFFER, lineVbo);
    gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(f.lineVertices.size() * sizeof(Vertex3D)),
                  f.lineVertices.data(), GL_STREAM_DRAW);
    gl.BindVertexArray(overlayVao);
    gl.BindBuffer(GL_ARRAY_BUFFER, overlayVbo);
    gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(f.overlay.vertices().size() * sizeof(Vertex2D)),
                  f.overlay.vertices().data(), GL_STREAM_DRAW);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                  GLsizeiptr(f.overlay.indices().size() * sizeof(uint32_t)),
                  f.overlay.indices().data(), GL_STREAM_DRAW);
    gl.BindVertexArray(0);

    ensureTarget(scene, vw, vh, true, true, false);
    ensureTarget(post, vw, vh, true, false, false);
    ensureTarget(frame, sw, sh, true, false, false);
    // State is set afresh because the previous frame may have left something else; clears in
    // particular obey the colour mask, depth mask and scissor.
    gl.FrontFace(GL_CW);  // clockwise seen from the front, in the left-handed world
    gl.CullFace(GL_BACK);
    gl.DepthFunc(GL_LEQUAL);
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.DepthMask(GL_TRUE);
    gl.Disable(GL_SCISSOR_TEST);
    gl.BindFramebuffer(GL_FRAMEBUFFER, scene.fbo);
    gl.Viewport(0, 0, vw, vh);
    gl.ClearColor(0, 0, 0, 1);
    gl.ClearDepthf(1);
    // Gives black where no camera draws, and a defined start for passes that clear nothing.
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (f.shadow.active && f.shadow.mapSize > 0) {
        // Rebuilt only when the map size changes. This may bind a framebuffer, and so it comes
        // before the explicit bind.
        ensureTarget(shadow, f.shadow.mapSize, f.shadow.mapSize, false, true, true);
        gl.BindFramebuffer(GL_FRAMEBUFFER, shadow.fbo);
        gl.Viewport(0, 0, shadow.width, shadow.height);
        gl.Clear(GL_DEPTH_BUFFER_BIT);
        gl.Enable(GL_DEPTH_TEST);
        gl.Disable(GL_BLEND);
        gl.Disable(GL_CULL_FACE);  // thin walls and planes cast from both sides
        gl.Enable(GL_POLYGON_OFFSET_FILL);
        gl.PolygonOffset(kPolygonOffsetFactor, kPolygonOffsetUnits);
        gl.UseProgram(depth.id);
        gl.UniformMatrix4fv(u(depth, "uViewProjection"), 1, GL_FALSE, f.shadow.viewProjection.m);
        for (uint32_t i = 0; i < f.shadow.batches.count; ++i)
            drawMeshBatch(f.meshBatches[f.shadow.batches.first + i], depth, false);
        // Off again, or the camera passes would shift their depths as well.
        gl.Disable(GL_POLYGON_OFFSET_FILL);
    }

    for (const CameraPass& pass : f.passes) {
        Target* t = &scene;
        // Viewports come in screen pixels, so they shrink with the scene: x = 960 on a 1920 wide
        // screen becomes 480 at a scale of 0.5. Render targets are not scaled.
        float sx = float(vw) / float(sw), sy = float(vh) / float(sh);
        if (pass.target >= 0) {
            t = frameTextures[size_t(pass.target)].target;
            if (!t) continue;
            sx = sy = 1;
        }
        const int x = int(std::lround(pass.viewport.x * sx));
        const int y = int(std::lround(pass.viewport.y * sy));
        const int w = std::max(int(std::lround(pass.viewport.width * sx)), 1);
        const int h = std::max(int(std::lround(pass.viewport.height * sy)), 1);
        gl.BindFramebuffer(GL_FRAMEBUFFER, t->fbo);
        gl.Viewport(x, y, w, h);
        // glClear ignores the viewport but respects the scissor, so without this one camera's
        // clear would wipe the views of others on the same target.
        gl.Enable(GL_SCISSOR_TEST);
        gl.Scissor(x, y, w, h);
        gl.DepthMask(GL_TRUE);
        switch (pass.clear) {
            case Camera::ClearFlags::Sky:
                // Colour is not cleared because the sky covers the whole viewport.
                gl.Clear(GL_DEPTH_BUFFER_BIT);
                drawSky(f, pass);
                break;
            case Camera::ClearFlags::SolidColor:
                gl.ClearColor(pass.clearColor.r, pass.clearColor.g, pass.clearColor.b, 1);
                gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                break;
            case Camera::ClearFlags::DepthOnly:
                gl.Clear(GL_DEPTH_BUFFER_BIT);
                break;
            case Camera::ClearFlags::Nothing:
                break;
        }

        gl.Enable(GL_DEPTH_TEST);
        gl.DepthMask(GL_TRUE);
        gl.Enable(GL_CULL_FACE);
        gl.Disable(GL_BLEND);
        gl.UseProgram(lit.id);
        setLitUniforms(f, pass);
        for (uint32_t i = 0; i < pass.opaque.count; ++i)
            drawMeshBatch(f.meshBatches[pass.opaque.first + i], lit, true);

        // World triangles are visible from both sides, so culling is off.
        gl.Disable(GL_CULL_FACE);
        gl.UseProgram(world.id);
        setPassUniforms(world, f, pass);
        for (uint32_t i = 0; i < pass.opaqueWorld.count; ++i)
            drawWorldBatch(f.worldBatches[pass.opaqueWorld.first + i]);

        // Blended draws still test depth against the opaque ones but do not write it, so they
        // cannot hide each other; they are drawn in the order of the list.
        gl.DepthMask(GL_FALSE);
        // The world program is the one in use here, and uniforms stay with a program, so a switch
        // happens only when the kind of draw changes.
        const Program* current = &world;
        for (uint32_t i = 0; i < pass.blended.count; ++i) {
            const BlendedDraw& d = f.blendedDraws[pass.blended.first + i];
            if (d.kind == BlendedDraw::Kind::Mesh) {
                const MeshBatch& b = f.meshBatches[d.index];
                if (current != &lit) {
                    gl.UseProgram(lit.id);
                    setLitUniforms(f, pass);
                    current = &lit;
                }
                gl.Enable(GL_CULL_FACE);
                setBlend(b.blend);
                drawMeshBatch(b, lit, true);
            } else {
                const WorldBatch& b = f.worldBatches[d.index];
                if (current != &world) {
                    gl.UseProgram(world.id);
                    setPassUniforms(world, f, pass);
                    current = &world;
                }
                gl.Disable(GL_CULL_FACE);
                setBlend(b.blend);
                drawWorldBatch(b);
            }
        }
        // Lines use the world program with the white texture. Its uniforms are set again because
        // the last blended draw may have left the lit program in use.
        if (pass.lines.count > 0) {
            gl.Disable(GL_CULL_FACE);
            gl.UseProgram(world.id);
            setPassUniforms(world, f, pass);
            setBlend(BlendMode::Transparent);
            bindTexture(kLitTextureUnit, nullptr, false);
            gl.Uniform1i(u(world, "uFlipV"), 0);
            gl.Uniform1i(u(world, "uAdditive"), 0);
            gl.BindVertexArray(lineVao);
            gl.DrawArrays(GL_LINES, GLint(pass.lines.first), GLsizei(pass.lines.count));
        }
        gl.DepthMask(GL_TRUE);
        gl.Disable(GL_BLEND);
        gl.Disable(GL_SCISSOR_TEST);
        // Limited to screen passes, because runPost works on the scene image. It leaves culling
        // and depth testing off, and the next pass turns them on.
        if (pass.post.kind != PostEffectKind::None && pass.target < 0) runPost(f, pass, x, y, w, h);
    }

    // The 3D view onto the full-size frame, then the overlay over it.
    gl.Disable(GL_SCISSOR_TEST);
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, scene.fbo);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, frame.fbo);
    // Equal sizes copy pixel for pixel; otherwise linear filtering smooths the enlargement. It
    // fills all of frame, so frame needs no clear.
    gl.BlitFramebuffer(0, 0, vw, vh, 0, 0, sw, sh, GL_COLOR_BUFFER_BIT,
                       vw == sw && vh == sh ? GL_NEAREST : GL_LINEAR);
    gl.BindFramebuffer(GL_FRAMEBUFFER, frame.fbo);
    gl.Viewport(0, 0, sw, sh);
    if (!f.overlay.empty()) {
        gl.Disable(GL_DEPTH_TEST);
        gl.Disable(GL_CULL_FACE);
        gl.DepthMask(GL_FALSE);
        setBlend(BlendMode::Transparent);
        gl.UseProgram(overlay.id);
        gl.Uniform2f(u(overlay, "uScreen"), float(sw), float(sh));
        gl.Uniform1i(u(overlay, "uTexture"), 0);
        gl.BindVertexArray(overlayVao);
        gl.Enable(GL_SCISSOR_TEST);
        // Textures an overlay names that the frame's table lacks are looked up here.
        for (const DrawCommand2D& c : f.overlay.commands()) {
            // Written as a negated test so that a NaN size is skipped along with zero and negative
            // ones.
            if (c.indexCount == 0 || !(c.clip.width > 0) || !(c.clip.height > 0)) continue;
            BoundTexture t;
            if (c.texture) t = textureFor(c.texture);
            bindTexture(0, c.texture ? &t : nullptr, false);
            gl.Uniform1i(u(overlay, "uFlipV"), c.texture && t.flip);
            // Clamped while still a float, since the default clip size of 1e9 is meant to reach
            // past the screen; it ends up as the screen's own edge.
            const float x0 = std::clamp(c.clip.x, 0.0f, float(sw));
            const float y0 = std::clamp(c.clip.y, 0.0f, float(sh));
            const float x1 = std::clamp(c.clip.x + c.clip.width, 0.0f, float(sw));
            const float y1 = std::clamp(c.clip.y + c.clip.height, 0.0f, float(sh));
            if (x1 <= x0 || y1 <= y0) continue;
            // Rounds outwards so that partly covered pixels stay: an x range of 10.4 to 30.6
            // becomes start 10 and width 31 - 10 = 21.
            const auto ix = GLint(std::floor(x0)), iy = GLint(std::floor(y0));
            gl.Scissor(ix, iy, GLsizei(std::ceil(x1)) - ix, GLsizei(std::ceil(y1)) - iy);
            gl.DrawElements(GL_TRIANGLES, GLsizei(c.indexCount), GL_UNSIGNED_INT,
                            offsetPtr(size_t(c.firstIndex) * sizeof(uint32_t)));
        }
        gl.Disable(GL_SCISSOR_TEST);
        gl.Disable(GL_BLEND);
        gl.DepthMask(GL_TRUE);
    }

    // The window gets a copy, and frame keeps the picture for readPixels, as a window's own
    // contents are undefined once its buffers are swapped.
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, frame.fbo);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    gl.BlitFramebuffer(0, 0, sw, sh, 0, 0, sw, sh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.BindVertexArray(0);
    haveFrame = true;
    checkErrors();
}

// ---------------------------------------------------------------- the back end

std::unique_ptr<GlBackend> GlBackend::create(Window& window, Log& log) {
    if (!window.glContext()) {
        log.error("GL: the window has no GL context");
        return nullptr;
    }
    auto impl = std::make_unique<Impl>(window, log);
    if (!impl->init()) return nullptr;
    return std::unique_ptr<GlBackend>(new GlBackend(std::move(impl)));
}

GlBackend::GlBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Defined here, where Impl is a complete type, because unique_ptr needs that to delete it.
GlBackend::~GlBackend() = default;

void GlBackend::execute(const RenderCommandList& frame) {
    impl_->execute(frame);
}

// Returns the last executed frame, overlay included, as RGBA bytes with the top row first. Before
// any frame it returns false and leaves the outputs as they were. The copy waits for the GPU to
// finish drawing.
bool GlBackend::readPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    Impl& m = *impl_;
    if (!m.haveFrame || !m.frame.fbo) return false;
    m.window.glContext();
    width = m.frame.width;
    height = m.frame.height;
    const size_t row = size_t(width) * 4;
    std::vector<uint8_t> raw(row * size_t(height));
    m.gl.BindFramebuffer(GL_READ_FRAMEBUFFER, m.frame.fbo);
    // Asks for rows without padding, which is what the size of raw assumes.
    m.gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    m.gl.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    m.gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL's rows run from the bottom; pictures are opaque whatever blending left in alpha.
    rgba.resize(raw.size());
    // With a height of 3, output row 0 is taken from raw row 2, row 1 from row 1 and row 2 from
    // row 0.
    for (int y = 0; y < height; ++y)
        std::copy(raw.begin() + std::ptrdiff_t(row * size_t(height - 1 - y)),
                  raw.begin() + std::ptrdiff_t(row * size_t(height - y)),
                  rgba.begin() + std::ptrdiff_t(row * size_t(y)));
    // Alpha is the fourth byte of each pixel, so the loop touches bytes 3, 7, 11 and so on.
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    m.checkErrors();
    return true;
}

}  // namespace engine
