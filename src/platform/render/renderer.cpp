// The GL ES 3.0 renderer behind renderer.h.
//
// Sections: 1. context and GPU objects  2. shaders  3. uploads  4. the 3D scene  5. the 2D lists
//           6. the frame, installation and screenshots
#include "platform/render/renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/draw2d.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/program_cache.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/trail_renderer.h"

namespace engine {

// ---- 1. context and GPU objects ------------------------------------------------------------------
// Every GPU object remembers the context it was made in. When the context is gone (or replaced), the
// object is dropped without GL calls and made again on next use.
namespace {
uint32_t g_context = 0;  // 0: no live context
uint32_t g_nextContext = 1;
}  // namespace

struct GpuMesh {
    uint32_t context = 0;
    GLuint vao = 0, vbo = 0, ibo = 0;
    std::vector<std::pair<uint32_t, uint32_t>> submeshes;  // first index, index count
    uint64_t badVersion = 0;                               // a version that failed validation
    ~GpuMesh() {
        if (context != 0 && context == g_context) {
            glDeleteVertexArrays(1, &vao);
            glDeleteBuffers(1, &vbo);
            glDeleteBuffers(1, &ibo);
        }
    }
};

struct GpuTexture {
    uint32_t context = 0;
    GLuint id = 0;
    Texture::Filter filter = Texture::Filter::Linear;
    Texture::Wrap wrap = Texture::Wrap::Clamp;
    ~GpuTexture() {
        if (context != 0 && context == g_context) glDeleteTextures(1, &id);
    }
};

namespace {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

struct ColorVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::u8vec4 color;
};

// ---- 2. shaders ----------------------------------------------------------------------------------
const char* kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_model;
uniform mat4 u_viewProj;
uniform mat3 u_normalMatrix;
uniform vec4 u_textureST;
out vec3 v_worldPos;
out vec3 v_normal;
out vec2 v_uv;
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_worldPos = world.xyz;
    v_normal = u_normalMatrix * a_normal;
    v_uv = a_uv * u_textureST.xy + u_textureST.zw;
    gl_Position = u_viewProj * world;
}
)";

const char* kMeshFragment = R"(
precision highp float;
in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
uniform sampler2D u_texture;
uniform vec4 u_color;
uniform vec4 u_specColor;
uniform vec4 u_emission;
uniform float u_shininess;
uniform vec3 u_ambient;
uniform vec3 u_lightDir;    // towards the light
uniform vec3 u_lightColor;
uniform vec3 u_cameraPos;
out vec4 o_color;
void main() {
#ifdef TEXTURED
    vec4 base = texture(u_texture, v_uv) * u_color;
#else
    vec4 base = u_color;  // most of the tower has no texture: a fetch of white costs a filtered read a pixel
#endif
#ifdef LIT
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    float ndl = max(dot(n, u_lightDir), 0.0);
    vec3 toEye = normalize(u_cameraPos - v_worldPos);
    vec3 h = normalize(u_lightDir + toEye);
    float spec = ndl > 0.0 ? pow(max(dot(n, h), 0.0), u_shininess) : 0.0;
    vec3 rgb = base.rgb * (u_ambient + u_lightColor * ndl) + u_specColor.rgb * u_lightColor * spec;
#else
    vec3 rgb = base.rgb;
#endif
    o_color = vec4(rgb + u_emission.rgb, base.a);
}
)";

// Particles, sprites and the 2D lists: positions (2D lists give two components, z reads 0), texture
// coordinates and a vertex colour.
const char* kColorVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_viewProj;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)";

const char* kColorFragment = R"(
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
uniform vec4 u_color;
out vec4 o_color;
void main() { o_color = texture(u_texture, v_uv) * v_color * u_color; }
)";

// A picture laid pixel for pixel: the texture alone. On the software renderer every varying and every
// multiply counts over a whole screen; this costs four fifths of the colour program on a multisampled
// screen, and three fifths of a framebuffer blit on a single-sampled one.
const char* kCopyFragment = R"(
precision mediump float;
in vec2 v_uv;
uniform sampler2D u_texture;
out vec4 o_color;
void main() { o_color = texture(u_texture, v_uv); }
)";

// Plain colour in the 2D lists (a null texture): the dimming behind a dialog covers the screen, and a
// filtered read of white costs as much as the rest of its pixel.
const char* kPlainFragment = R"(
precision mediump float;
in vec4 v_color;
out vec4 o_color;
void main() { o_color = v_color; }
)";

struct Program {
    GLuint id = 0;
    GLint model = -1, viewProj = -1, normalMatrix = -1, textureST = -1, texture = -1, color = -1, specColor = -1,
          emission = -1, shininess = -1, ambient = -1, lightDir = -1, lightColor = -1, cameraPos = -1;
};

GLuint CompileShader(GLenum type, const std::string& source, const char* what) {
    GLuint s = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[2048] = {};
        glGetShaderInfoLog(s, sizeof info - 1, nullptr, info);
        Log::Error(std::string("renderer: the ") + what + " shader does not compile: " + info);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// A program this driver linked from the same sources on an earlier run, handed back as the driver's
// own binary; 0 when there is none or the driver no longer takes it (it was updated), so the program
// is compiled again. Browsers give out no program binaries.
GLuint LoadKeptProgram(const char* name, const std::string& key) {
#ifdef __EMSCRIPTEN__
    return 0;
#else
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    if (formats <= 0) return 0;
    std::optional<ProgramCache::Binary> kept = ProgramCache::Load(name, key);
    if (!kept) return 0;
    GLuint id = glCreateProgram();
    glProgramBinary(id, kept->format, kept->bytes.data(), GLsizei(kept->bytes.size()));
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (ok) return id;
    glDeleteProgram(id);
    while (glGetError() != GL_NO_ERROR) {
    }  // a binary format the driver no longer knows is an error of its own, not the frame's
    return 0;
#endif
}

void KeepProgram(GLuint id, const char* name, const std::string& key) {
#ifndef __EMSCRIPTEN__
    GLint formats = 0, length = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    if (formats <= 0) return;
    glGetProgramiv(id, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return;
    ProgramCache::Binary b;
    b.bytes.resize(size_t(length));
    GLsizei got = 0;
    GLenum format = 0;
    glGetProgramBinary(id, length, &got, &format, b.bytes.data());
    if (got <= 0) return;
    b.bytes.resize(size_t(got));
    b.format = uint32_t(format);
    ProgramCache::Save(name, key, b);
#endif
}

GLuint CompileAndLink(const std::string& vs, const std::string& fs, const char* what) {
    GLuint v = CompileShader(GL_VERTEX_SHADER, vs, what);
    GLuint f = CompileShader(GL_FRAGMENT_SHADER, fs, what);
    if (!v || !f) {
        if (v) glDeleteShader(v);
        if (f) glDeleteShader(f);
        return 0;
    }
    GLuint id = glCreateProgram();
    glAttachShader(id, v);
    glAttachShader(id, f);
#ifndef __EMSCRIPTEN__
    glProgramParameteri(id, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
#endif
    glLinkProgram(id);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char info[2048] = {};
        glGetProgramInfoLog(id, sizeof info - 1, nullptr, info);
        Log::Error(std::string("renderer: the ") + what + " shaders do not link: " + info);
        glDeleteProgram(id);
        return 0;
    }
    return id;
}

// name: in log lines, and the file the program is kept in between runs.
Program LinkProgram(const char* vs, const char* fs, const std::string& defines, const char* name) {
    Program p;
    const std::string head = "#version 300 es\n" + defines;
    const std::string vsText = head + vs, fsText = head + fs;
    // The kept binary must come from this driver and these very sources.
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const std::string key = std::string(renderer ? renderer : "") + "\n" + (version ? version : "") + "\n" + vsText +
                            "\n" + fsText;
    GLuint id = LoadKeptProgram(name, key);
    if (!id) {
        id = CompileAndLink(vsText, fsText, name);
        if (!id) return p;
        KeepProgram(id, name, key);
    }
    p.id = id;
    auto u = [&](const char* uniform) { return glGetUniformLocation(id, uniform); };
    p.model = u("u_model");
    p.viewProj = u("u_viewProj");
    p.normalMatrix = u("u_normalMatrix");
    p.textureST = u("u_textureST");
    p.texture = u("u_texture");
    p.color = u("u_color");
    p.specColor = u("u_specColor");
    p.emission = u("u_emission");
    p.shininess = u("u_shininess");
    p.ambient = u("u_ambient");
    p.lightDir = u("u_lightDir");
    p.lightColor = u("u_lightColor");
    p.cameraPos = u("u_cameraPos");
    return p;
}

// Everything the renderer keeps between frames.
struct State {
    bool installed = false;
    bool drawing = false;
    bool ready = false;  // GL objects made for the current context
    bool failed = false; // shaders did not build: draw nothing, but keep running
    Program lit, unlit, litTextured, unlitTextured, color, copy, plain;
    GLuint streamVao = 0, streamVbo = 0, streamIbo = 0;  // ColorVertex
    GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;              // Vertex2D
    std::shared_ptr<Material> missing, spriteDefault, particleDefault;
    std::shared_ptr<Texture> particleTexture;
    Renderer::Stats stats, building;
    int glErrorsReported = 0;
    std::vector<ColorVertex> scratch;
    std::vector<uint32_t> scratchIndices;
    // The backdrop drawn once: what was drawn into the picture and with what.
    struct BackdropPart {
        uint32_t component, submesh;
        const Material* material;
        uint64_t materialVersion, meshVersion;
        // The corners of the part's bounds on the screen, in pixels; the backdrop is placed in front
        // of the camera every frame, so a still layer lands on the same pixels only up to rounding,
        // which grows with the camera's distance from the origin. A hundredth of a pixel is still.
        std::array<glm::vec2, 8> corners;
        bool behind;  // a corner behind the eye: never taken as still
        bool operator==(const BackdropPart& o) const {
            if (component != o.component || submesh != o.submesh || material != o.material ||
                materialVersion != o.materialVersion || meshVersion != o.meshVersion || behind || o.behind)
                return false;
            for (size_t i = 0; i < corners.size(); ++i)
                if (glm::any(glm::greaterThan(glm::abs(corners[i] - o.corners[i]), glm::vec2(0.01f)))) return false;
            return true;
        }
    };
    GLuint backdropFbo = 0, backdropTexture = 0;
    int backdropW = 0, backdropH = 0;
    std::vector<BackdropPart> backdropParts;  // in the picture now (empty: no picture)
    std::vector<BackdropPart> backdropLastFrame;
    int backdropGrowFrames = 0;  // frames that more layers than the picture holds stood still
};

State& S() {
    static State s;
    return s;
}

void MakeStream(GLuint& vao, GLuint& vbo, GLuint& ibo, bool ui) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    if (ui) {
        GLsizei stride = sizeof(Vertex2D);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex2D, position));
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex2D, uv));
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, (void*)offsetof(Vertex2D, color));
    } else {
        GLsizei stride = sizeof(ColorVertex);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(ColorVertex, position));
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(ColorVertex, uv));
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, (void*)offsetof(ColorVertex, color));
    }
    glBindVertexArray(0);
}

// A soft round spot: the look of a particle without a texture of its own.
std::shared_ptr<Texture> MakeParticleTexture() {
    const int n = 64;
    auto t = std::make_shared<Texture>(n, n);
    t->name = "particle";
    std::vector<uint8_t> px(size_t(n) * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float dx = (float(x) + 0.5f) / n * 2.0f - 1.0f, dy = (float(y) + 0.5f) / n * 2.0f - 1.0f;
            float d = std::sqrt(dx * dx + dy * dy);
            float a = std::clamp(1.0f - d, 0.0f, 1.0f);
            uint8_t* p = &px[(size_t(y) * n + size_t(x)) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = uint8_t(a * a * (3.0f - 2.0f * a) * 255.0f);
        }
    t->SetPixels(0, 0, n, n, px.data());
    return t;
}

bool EnsureReady() {
    State& s = S();
    if (s.ready) return !s.failed;
    if (g_context == 0) g_context = g_nextContext++;
    s.lit = LinkProgram(kMeshVertex, kMeshFragment, "#define LIT 1\n", "lit");
    s.unlit = LinkProgram(kMeshVertex, kMeshFragment, "", "unlit");
    s.litTextured = LinkProgram(kMeshVertex, kMeshFragment, "#define LIT 1\n#define TEXTURED 1\n", "lit-textured");
    s.unlitTextured = LinkProgram(kMeshVertex, kMeshFragment, "#define TEXTURED 1\n", "unlit-textured");
    s.color = LinkProgram(kColorVertex, kColorFragment, "", "color");
    s.copy = LinkProgram(kColorVertex, kCopyFragment, "", "copy");
    s.plain = LinkProgram(kColorVertex, kPlainFragment, "", "plain");
    s.failed = !s.lit.id || !s.unlit.id || !s.litTextured.id || !s.unlitTextured.id || !s.color.id || !s.copy.id ||
               !s.plain.id;
    MakeStream(s.streamVao, s.streamVbo, s.streamIbo, false);
    MakeStream(s.uiVao, s.uiVbo, s.uiIbo, true);
    if (!s.missing) {
        s.missing = Material::Create("missing", Material::Shading::Unlit, Material::Blend::Opaque, {1, 0, 1, 1});
        s.spriteDefault = Material::Create("sprite", Material::Shading::Unlit, Material::Blend::Transparent);
        s.spriteDefault->cull = Material::Cull::Off;
        s.particleTexture = MakeParticleTexture();
        s.particleDefault = Material::Create("particle", Material::Shading::Unlit, Material::Blend::Transparent);
        s.particleDefault->SetMainTexture(s.particleTexture);
        s.particleDefault->cull = Material::Cull::Off;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glFrontFace(GL_CW);  // front faces wind clockwise as seen, as every mesh here is made
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    s.ready = true;
    if (s.failed) Log::Error("renderer: drawing is off for this run");
    return !s.failed;
}

// ---- 3. uploads ----------------------------------------------------------------------------------
GLuint TextureId(const Texture* t) {
    if (!t) t = Texture::White().get();
    auto& gpu = t->gpu();
    bool fresh = !gpu || gpu->context != g_context;
    if (fresh) {
        gpu = std::make_shared<GpuTexture>();
        gpu->context = g_context;
        glGenTextures(1, &gpu->id);
        glBindTexture(GL_TEXTURE_2D, gpu->id);
        gpu->filter = t->filter == Texture::Filter::Linear ? Texture::Filter::Nearest : Texture::Filter::Linear;
    } else {
        glBindTexture(GL_TEXTURE_2D, gpu->id);
    }
    if (fresh || t->sizeChanged()) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     t->pixels().data());
        t->MarkUploaded();
        // The driver has its own copy; what was painted can be painted again if ever needed.
        t->ReleasePixels();
        ++S().building.textureUploads;
    } else if (!t->dirtyRect().empty()) {
        const Rect& r = t->dirtyRect();
        glPixelStorei(GL_UNPACK_ROW_LENGTH, t->width());
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, int(r.x));
        glPixelStorei(GL_UNPACK_SKIP_ROWS, int(r.y));
        glTexSubImage2D(GL_TEXTURE_2D, 0, int(r.x), int(r.y), int(r.width), int(r.height), GL_RGBA, GL_UNSIGNED_BYTE,
                        t->pixels().data());
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
        t->MarkUploaded();
        ++S().building.textureUploads;
    }
    if (gpu->filter != t->filter) {
        GLint f = t->filter == Texture::Filter::Linear ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
        gpu->filter = t->filter;
    }
    if (fresh || gpu->wrap != t->wrap) {
        GLint w = t->wrap == Texture::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
        gpu->wrap = t->wrap;
    }
    return gpu->id;
}

GpuMesh* MeshBuffers(const Mesh& mesh) {
    auto& gpu = mesh.gpu();
    if (gpu && gpu->context != g_context) gpu.reset();
    if (gpu && !mesh.needsUpload()) return gpu->vao ? gpu.get() : nullptr;
    if (gpu && gpu->badVersion == mesh.version()) return nullptr;
    std::string why;
    if (!mesh.Validate(&why)) {
        if (!gpu) {
            gpu = std::make_shared<GpuMesh>();
            gpu->context = g_context;
        }
        if (gpu->badVersion != mesh.version()) Log::Error("renderer: mesh " + mesh.name + " is not drawn: " + why);
        gpu->badVersion = mesh.version();
        return nullptr;
    }
    if (!gpu || !gpu->vao) {
        gpu = std::make_shared<GpuMesh>();
        gpu->context = g_context;
        glGenVertexArrays(1, &gpu->vao);
        glGenBuffers(1, &gpu->vbo);
        glGenBuffers(1, &gpu->ibo);
        glBindVertexArray(gpu->vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu->vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu->ibo);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        GLsizei stride = sizeof(MeshVertex);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(MeshVertex, position));
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(MeshVertex, normal));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(MeshVertex, uv));
    } else {
        glBindVertexArray(gpu->vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu->vbo);
    }
    const auto& p = mesh.vertices();
    const auto& n = mesh.normals();
    const auto& uv = mesh.uv();
    std::vector<MeshVertex> verts(p.size());
    for (size_t i = 0; i < p.size(); ++i)
        verts[i] = {p[i], n.empty() ? glm::vec3(0, 1, 0) : n[i], uv.empty() ? glm::vec2(0) : uv[i]};
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts.size() * sizeof(MeshVertex)), verts.data(), GL_STATIC_DRAW);
    std::vector<uint32_t> indices;
    gpu->submeshes.clear();
    for (int sm = 0; sm < mesh.subMeshCount(); ++sm) {
        const auto& t = mesh.GetTriangles(sm);
        gpu->submeshes.emplace_back(uint32_t(indices.size()), uint32_t(t.size()));
        indices.insert(indices.end(), t.begin(), t.end());
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    mesh.MarkUploaded();
    ++S().building.meshUploads;
    return gpu.get();
}

// ---- 4. the 3D scene -----------------------------------------------------------------------------
struct SceneLight {
    glm::vec3 toLight;
    glm::vec3 color;
};

struct Frame {
    std::vector<MeshRenderer*> meshes;
    std::vector<SpriteRenderer*> sprites;
    std::vector<ParticleSystem*> particles;
    std::vector<TrailRenderer*> trails;
    std::vector<Camera*> cameras;
    SceneLight light;
    glm::vec3 ambient;
};

void Collect(Frame& f) {
    f.meshes = MeshRenderer::enabled();
    f.particles = ParticleSystem::enabled();
    f.sprites = SpriteRenderer::enabled();
    f.trails = TrailRenderer::enabled();
    f.cameras = Camera::enabled();
    const auto& lights = Light::enabledList().items();
    Light* light = lights.empty() ? nullptr : static_cast<Light*>(lights.front());
    std::stable_sort(f.cameras.begin(), f.cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    if (light) {
        f.light = {-light->direction(), glm::vec3(light->color) * light->intensity};
    } else {
        f.light = {-RenderSettings::defaultLightDirection(), glm::vec3(1.0f, 0.957f, 0.839f)};
    }
    f.ambient = glm::vec3(RenderSettings::ambientLight());
}

// Frustum planes (a, b, c, d) with inside where a x + b y + c z + d >= 0.
struct Frustum {
    glm::vec4 planes[6];
    explicit Frustum(const glm::mat4& m) {
        glm::mat4 t = glm::transpose(m);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
    }
    bool Visible(const Bounds& b) const {
        for (const glm::vec4& p : planes) {
            glm::vec3 n(p);
            float r = glm::dot(glm::abs(n), b.extents);
            if (glm::dot(n, b.center) + p.w + r < 0.0f) return false;
        }
        return true;
    }
};

struct Item {
    enum Kind { MeshPart, SpriteQuad, Particles, Trail } kind;
    int queue;
    int order;
    float distance;
    const Material* material;
    Component* component;
    int submesh;
};

const Program& ProgramFor(const Material& m) {
    State& s = S();
    if (m.mainTexture()) return m.shading == Material::Shading::Lit ? s.litTextured : s.unlitTextured;
    return m.shading == Material::Shading::Lit ? s.lit : s.unlit;
}

void ApplyBlendAndCull(const Material& m) {
    switch (m.blend) {
        case Material::Blend::Opaque:
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
            break;
        case Material::Blend::Transparent:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            break;
        case Material::Blend::Additive:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            glDepthMask(GL_FALSE);
            break;
    }
    if (m.cull == Material::Cull::Off) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(m.cull == Material::Cull::Back ? GL_BACK : GL_FRONT);
    }
}

struct CameraPass {
    glm::mat4 viewProj;
    glm::vec3 position, right, up, forward;
    const Frame* frame;
};

// The mesh material whose values are bound; runs of objects with one material skip binding again.
struct BoundMaterial {
    const Material* material = nullptr;
    uint64_t version = 0;
    const CameraPass* pass = nullptr;
} g_bound;

// Binds the material's program and values; mesh shaders only.
void UseMeshMaterial(const Material& m, const CameraPass& pass) {
    if (g_bound.material == &m && g_bound.version == m.version() && g_bound.pass == &pass) return;
    g_bound = {&m, m.version(), &pass};
    const Program& p = ProgramFor(m);
    glUseProgram(p.id);
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(pass.viewProj));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, TextureId(m.mainTexture().get()));
    glUniform1i(p.texture, 0);
    glUniform4fv(p.color, 1, glm::value_ptr(m.color()));
    glUniform4fv(p.textureST, 1, glm::value_ptr(m.GetColor("_TextureST")));
    glUniform4fv(p.emission, 1, glm::value_ptr(m.GetColor("_Emission")));
    if (m.shading == Material::Shading::Lit) {
        glUniform4fv(p.specColor, 1, glm::value_ptr(m.GetColor("_SpecColor")));
        glUniform1f(p.shininess, std::max(1.0f, m.GetFloat("_Shininess") * 128.0f));
        glUniform3fv(p.ambient, 1, glm::value_ptr(pass.frame->ambient));
        glUniform3fv(p.lightDir, 1, glm::value_ptr(pass.frame->light.toLight));
        glUniform3fv(p.lightColor, 1, glm::value_ptr(pass.frame->light.color));
        glUniform3fv(p.cameraPos, 1, glm::value_ptr(pass.position));
    }
    ApplyBlendAndCull(m);
}

// Streams coloured quads through the shared buffer and draws them with the colour program.
void DrawColored(const std::vector<ColorVertex>& v, const std::vector<uint32_t>& idx, const Material& m,
                 const Texture* texture, const glm::mat4& viewProj) {
    if (idx.empty()) return;
    State& s = S();
    g_bound = {};
    glUseProgram(s.color.id);
    glUniformMatrix4fv(s.color.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform4fv(s.color.color, 1, glm::value_ptr(m.color()));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, TextureId(texture));
    glUniform1i(s.color.texture, 0);
    ApplyBlendAndCull(m);
    glDisable(GL_CULL_FACE);  // sprites and particles show from both sides, whatever the material says
    glBindVertexArray(s.streamVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.streamVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(ColorVertex)), v.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(uint32_t)), idx.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, GLsizei(idx.size()), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    ++s.building.drawCalls;
    s.building.triangles += int(idx.size() / 3);
}

void AddQuad(std::vector<ColorVertex>& v, std::vector<uint32_t>& idx, const glm::vec3 c[4], const Rect& uv,
             glm::u8vec4 color) {
    uint32_t b = uint32_t(v.size());
    v.push_back({c[0], {uv.xMin(), uv.yMin()}, color});
    v.push_back({c[1], {uv.xMax(), uv.yMin()}, color});
    v.push_back({c[2], {uv.xMax(), uv.yMax()}, color});
    v.push_back({c[3], {uv.xMin(), uv.yMax()}, color});
    idx.insert(idx.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
}

void DrawSprite(SpriteRenderer& sr, const Material& m, const CameraPass& pass) {
    glm::vec3 local[4];
    if (!sr.LocalCorners(local)) return;
    glm::mat4 w = sr.transform().localToWorldMatrix();
    glm::vec3 c[4];
    for (int i = 0; i < 4; ++i) c[i] = glm::vec3(w * glm::vec4(local[i], 1.0f));
    const Rect uv = sr.sprite->uv();
    auto& v = S().scratch;
    auto& idx = S().scratchIndices;
    v.clear();
    idx.clear();
    AddQuad(v, idx, c, uv, ToColor32(sr.color));
    DrawColored(v, idx, m, sr.sprite->texture.get(), pass.viewProj);
}

void DrawParticles(ParticleSystem& ps, const Material& m, const CameraPass& pass) {
    const auto& list = ps.particles();
    if (list.empty()) return;
    bool local = ps.simulationSpace == ParticleSystem::SimulationSpace::Local;
    glm::mat4 toWorld = local ? ps.transform().localToWorldMatrix() : glm::mat4(1.0f);
    struct P {
        glm::vec3 pos;
        float depth;
        size_t i;
    };
    std::vector<P> order;
    order.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        glm::vec3 wp = local ? glm::vec3(toWorld * glm::vec4(list[i].position, 1.0f)) : list[i].position;
        order.push_back({wp, glm::dot(wp - pass.position, pass.forward), i});
    }
    // Blended particles are drawn far to near so nearer ones cover farther ones.
    if (m.blend == Material::Blend::Transparent)
        std::sort(order.begin(), order.end(), [](const P& a, const P& b) { return a.depth > b.depth; });
    auto& v = S().scratch;
    auto& idx = S().scratchIndices;
    v.clear();
    idx.clear();
    for (const P& o : order) {
        const auto& p = list[o.i];
        float t = p.normalizedAge();
        float size = p.size * (ps.sizeOverLifetimeEnabled ? ps.sizeOverLifetime.Evaluate(t) : 1.0f);
        glm::vec4 color = p.color * (ps.colorOverLifetimeEnabled ? ps.colorOverLifetime.Evaluate(t) : glm::vec4(1.0f));
        float half = size * 0.5f;
        float r = glm::radians(p.rotation), cs = std::cos(r), sn = std::sin(r);
        glm::vec3 ax = (pass.right * cs + pass.up * sn) * half, ay = (pass.up * cs - pass.right * sn) * half;
        glm::vec3 c[4] = {o.pos - ax - ay, o.pos + ax - ay, o.pos + ax + ay, o.pos - ax + ay};
        AddQuad(v, idx, c, Rect(0, 0, 1, 1), ToColor32(color));
    }
    S().building.particles += int(list.size());
    auto tex = m.mainTexture();
    DrawColored(v, idx, m, tex ? tex.get() : S().particleTexture.get(), pass.viewProj);
}

void DrawTrail(TrailRenderer& tr, const Material& m, const CameraPass& pass) {
    struct P {
        glm::vec3 pos;
        float age;
    };
    std::vector<P> path;
    for (const auto& p : tr.points()) path.push_back({p.position, p.age});
    glm::vec3 head = tr.transform().position();
    if (path.empty() || glm::distance(path.back().pos, head) > 1e-5f) path.push_back({head, 0.0f});
    size_t n = path.size();
    if (n < 2) return;
    auto& v = S().scratch;
    auto& idx = S().scratchIndices;
    v.clear();
    idx.clear();
    float life = std::max(tr.time, 1e-4f);
    for (size_t i = 0; i < n; ++i) {
        // The ribbon turns about its own line to face the camera.
        glm::vec3 along = path[std::min(i + 1, n - 1)].pos - path[i == 0 ? 0 : i - 1].pos;
        glm::vec3 side = glm::cross(along, pass.position - path[i].pos);
        float len = glm::length(side);
        side = len > 1e-8f ? side / len : pass.up;
        float f = std::clamp(path[i].age / life, 0.0f, 1.0f);
        float half = 0.5f * (tr.startWidth + (tr.endWidth - tr.startWidth) * f);
        glm::u8vec4 c = ToColor32(tr.colorGradient.Evaluate(f));
        v.push_back({path[i].pos - side * half, {f, 0.0f}, c});
        v.push_back({path[i].pos + side * half, {f, 1.0f}, c});
        if (i + 1 < n) {
            uint32_t b = uint32_t(i * 2);
            idx.insert(idx.end(), {b, b + 1, b + 3, b, b + 3, b + 2});
        }
    }
    DrawColored(v, idx, m, m.mainTexture().get(), pass.viewProj);
}

void DrawMeshPart(MeshRenderer& mr, const Material& m, int submesh, const CameraPass& pass) {
    auto* filter = mr.GetComponent<MeshFilter>();
    const Mesh* mesh = filter ? filter->sharedMesh().get() : nullptr;
    if (!mesh) return;
    GpuMesh* gpu = MeshBuffers(*mesh);
    if (!gpu || gpu->submeshes.empty()) return;
    int sm = std::min(submesh, int(gpu->submeshes.size()) - 1);
    auto [first, count] = gpu->submeshes[size_t(sm)];
    if (count == 0) return;
    UseMeshMaterial(m, pass);
    const Program& p = ProgramFor(m);
    glm::mat4 model = mr.transform().localToWorldMatrix();
    glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
    glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, glm::value_ptr(normal));
    glBindVertexArray(gpu->vao);
    glDrawElements(GL_TRIANGLES, GLsizei(count), GL_UNSIGNED_INT, (void*)(uintptr_t(first) * sizeof(uint32_t)));
    glBindVertexArray(0);
    ++S().building.drawCalls;
    S().building.triangles += int(count / 3);
}

// ---- the backdrop, drawn once -----------------------------------------------------------------------
// A theme's background is a stack of full-screen layers drawn before the tower, and on a phone's
// fill rate (or Mesa's software renderer) they cost more than the whole tower. The layers at the
// front of the draw order (queues below the opaque 2000) that stood still since the last frame are
// drawn once into a picture of the viewport; each frame then lays that picture on the screen as one
// opaque quad, and only the layers after the first moving one are drawn again.

constexpr int kBackdropQueue = 2000;
constexpr int kBackdropSettleFrames = 10;

// A program of the vertex format of the 2D lists (the colour program, or the copy program) set up to
// draw in pixels of a w×h target from its bottom left, white, texture unit 0, with no depth test and no
// depth written: the 2D lists and the backdrop's picture.
void UsePixelProgram(int w, int h, const Program& p) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glUseProgram(p.id);
    glm::mat4 proj = glm::ortho(0.0f, float(w), 0.0f, float(h), -1.0f, 1.0f);
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(proj));
    glUniform4f(p.color, 1, 1, 1, 1);
    glUniform1i(p.texture, 0);
    glActiveTexture(GL_TEXTURE0);
}

// The picture onto the viewport as an opaque quad with the copy program, with one sample a pixel or
// more. A framebuffer blit would do where the screen has one sample, but Mesa's software renderer
// draws a blit through a shader of its own that costs more than this quad (8 against 5 ms of CPU a
// frame at 1080×1920); a multisampled screen takes no blit at all.
void CompositeBackdrop(int vw, int vh) {
    State& s = S();
    UsePixelProgram(vw, vh, s.copy);
    glEnable(GL_DEPTH_TEST);  // the backdrop lies behind what is drawn already (see RenderCamera)
    glDisable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, s.backdropTexture);
    const glm::u8vec4 white(255);
    const Vertex2D quad[4] = {{{0, 0}, {0, 0}, white},
                              {{float(vw), 0}, {1, 0}, white},
                              {{float(vw), float(vh)}, {1, 1}, white},
                              {{0, float(vh)}, {0, 1}, white}};
    const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
    glBindVertexArray(s.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.uiVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof indices, indices, GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDepthMask(GL_TRUE);
    g_bound = {};
    ++s.building.drawCalls;
    s.building.triangles += 2;
}

// Draws the still front of the backdrop from its picture (redrawing the picture when it changed)
// and returns the first item left to draw.
size_t DrawBackdrop(const Camera& cam, const std::vector<Item>& items, const CameraPass& pass, int vx, int vy, int vw,
                    int vh) {
    State& s = S();
    // The picture starts from the camera's clear colour; a camera that keeps what was drawn before it
    // has nothing to start from.
    if (cam.clearFlags != Camera::ClearFlags::SolidColor && cam.clearFlags != Camera::ClearFlags::Skybox) return 0;
    std::vector<State::BackdropPart> now;
    for (const Item& it : items) {
        if (it.queue >= kBackdropQueue || it.kind != Item::MeshPart) break;
        auto* mr = static_cast<MeshRenderer*>(it.component);
        auto* filter = mr->GetComponent<MeshFilter>();
        const Mesh& mesh = *filter->sharedMesh();
        State::BackdropPart part{mr->id().index, uint32_t(it.submesh), it.material, it.material->version(),
                                 mesh.version(), {}, false};
        const glm::mat4 clip = pass.viewProj * mr->transform().localToWorldMatrix();
        const Bounds& b = mesh.bounds();
        for (size_t c = 0; c < part.corners.size(); ++c) {
            glm::vec3 sign(c & 1 ? 1.0f : -1.0f, c & 2 ? 1.0f : -1.0f, c & 4 ? 1.0f : -1.0f);
            glm::vec4 p = clip * glm::vec4(b.center + sign * b.extents, 1.0f);
            part.behind = part.behind || p.w <= 1e-6f;
            if (!part.behind) part.corners[c] = (glm::vec2(p) / p.w * 0.5f + 0.5f) * glm::vec2(float(vw), float(vh));
        }
        now.push_back(part);
    }
    // The still front: the parts that are as they were last frame, up to the first that is not.
    size_t still = 0;
    while (still < now.size() && still < s.backdropLastFrame.size() && now[still] == s.backdropLastFrame[still])
        ++still;
    s.backdropLastFrame = now;
    // Layers that stop for a frame or two (a far layer between two steps of its rise) would have the
    // picture drawn again with them and again without them: the picture takes in more layers only
    // once they have stood still for a while, and drops a layer as soon as it moves.
    const size_t held = s.backdropParts.size();
    const bool fits = s.backdropW == vw && s.backdropH == vh && s.backdropFbo != 0;
    const bool valid = fits && held > 0 && held <= now.size() &&
                       std::equal(s.backdropParts.begin(), s.backdropParts.end(), now.begin());
    s.backdropGrowFrames = still > held ? s.backdropGrowFrames + 1 : 0;
    const size_t use = valid && s.backdropGrowFrames < kBackdropSettleFrames ? held : still;
    // A picture pays once two layers or more stay still; a lone layer is drawn as it is.
    if (use < 2) {
        s.backdropParts.clear();
        return 0;
    }
    const bool same = valid && use == held;
    if (!same) {
        if (!fits) {
            if (!s.backdropFbo) {
                glGenFramebuffers(1, &s.backdropFbo);
                glGenTextures(1, &s.backdropTexture);
            }
            glBindTexture(GL_TEXTURE_2D, s.backdropTexture);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, vw, vh, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glBindTexture(GL_TEXTURE_2D, 0);
            glBindFramebuffer(GL_FRAMEBUFFER, s.backdropFbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s.backdropTexture, 0);
#ifdef __EMSCRIPTEN__
            // WebGL 2 always renders to an RGBA8 texture, and asking would make the page wait for the
            // GPU process (three quarters of a second in the menu's second frame on a software GPU).
            const bool complete = true;
#else
            const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
#endif
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            if (!complete) {
                Log::Warning("renderer: no picture for the backdrop on this device; it is drawn layer by layer");
                glDeleteFramebuffers(1, &s.backdropFbo);
                glDeleteTextures(1, &s.backdropTexture);
                s.backdropFbo = s.backdropTexture = 0;
                s.backdropW = s.backdropH = -1;  // do not ask again for this size
                return 0;
            }
            s.backdropW = vw;
            s.backdropH = vh;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, s.backdropFbo);
        glViewport(0, 0, vw, vh);
        glDepthRangef(0.0f, 1.0f);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        g_bound = {};
        for (size_t i = 0; i < use; ++i)
            DrawMeshPart(*static_cast<MeshRenderer*>(items[i].component), *items[i].material, items[i].submesh, pass);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(vx, vy, vw, vh);
        glDepthRangef(1.0f, 1.0f);
        s.backdropParts.assign(now.begin(), now.begin() + long(use));
        s.backdropGrowFrames = 0;
    }
    CompositeBackdrop(vw, vh);
    return use;
}

void RenderCamera(Camera& cam, const Frame& f, int screenW, int screenH) {
    Rect px = cam.pixelRect();
    int vx = int(std::floor(px.x)), vy = int(std::floor(px.y));
    int vw = int(std::lround(px.width)), vh = int(std::lround(px.height));
    if (vw <= 0 || vh <= 0) return;
    glViewport(vx, vy, vw, vh);
    // Clear only the part of the viewport on the screen.
    Rect on = Rect(float(vx), float(vy), float(vw), float(vh)).Intersect(Rect(0, 0, float(screenW), float(screenH)));
    if (cam.clearFlags != Camera::ClearFlags::Nothing && !on.empty()) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(int(on.x), int(on.y), int(on.width), int(on.height));
        glDepthMask(GL_TRUE);
        GLbitfield bits = GL_DEPTH_BUFFER_BIT;
        if (cam.clearFlags == Camera::ClearFlags::SolidColor || cam.clearFlags == Camera::ClearFlags::Skybox) {
            glm::vec4 bg = cam.backgroundColor;
            glClearColor(bg.r, bg.g, bg.b, 1.0f);
            bits |= GL_COLOR_BUFFER_BIT;
        }
        glClear(bits);
        glDisable(GL_SCISSOR_TEST);
    }
    ++S().building.cameras;

    CameraPass pass;
    pass.viewProj = cam.viewProjectionMatrix();
    pass.position = cam.transform().position();
    glm::quat rot = cam.transform().rotation();
    pass.right = rot * glm::vec3(1, 0, 0);
    pass.up = rot * glm::vec3(0, 1, 0);
    pass.forward = rot * glm::vec3(0, 0, 1);
    pass.frame = &f;
    Frustum frustum(pass.viewProj);
    State& s = S();

    std::vector<Item> items;
    auto distanceTo = [&](const glm::vec3& p) { return glm::length(p - pass.position); };
    for (MeshRenderer* mr : f.meshes) {
        auto* filter = mr->GetComponent<MeshFilter>();
        if (!filter || !filter->sharedMesh()) continue;
        Bounds b = mr->bounds();
        if (!frustum.Visible(b)) continue;
        float d = distanceTo(b.center);
        int subs = filter->sharedMesh()->subMeshCount();
        const auto& mats = mr->materials();
        for (size_t i = 0; i < mats.size(); ++i) {
            const Material* m = mats[i] ? mats[i].get() : s.missing.get();
            items.push_back({Item::MeshPart, m->queue(), mr->sortingOrder, d, m, mr, std::min(int(i), subs - 1)});
        }
    }
    for (SpriteRenderer* sr : f.sprites) {
        if (!sr->sprite) continue;
        Bounds b = sr->bounds();
        if (!frustum.Visible(b)) continue;
        const Material* m = sr->material ? sr->material.get() : s.spriteDefault.get();
        items.push_back({Item::SpriteQuad, m->queue(), sr->sortingOrder, distanceTo(b.center), m, sr, 0});
    }
    for (ParticleSystem* ps : f.particles) {
        if (ps->particleCount() == 0) continue;
        const Material* m = ps->material ? ps->material.get() : s.particleDefault.get();
        items.push_back({Item::Particles, m->queue(), ps->sortingOrder, distanceTo(ps->transform().position()), m, ps, 0});
    }
    for (TrailRenderer* tr : f.trails) {
        if (tr->points().empty()) continue;
        const Material* m = tr->material ? tr->material.get() : s.spriteDefault.get();
        items.push_back({Item::Trail, m->queue(), tr->sortingOrder, distanceTo(tr->transform().position()), m, tr, 0});
    }
    // Queues below 2500 (opaque) near to far, so that the depth test rejects what is hidden before
    // it is shaded (the platforms of the tower cover one another, and fill is what a phone or the
    // software renderer runs out of), by material where the distance ties; later queues far to near.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.queue < 2500) {
            if (a.distance != b.distance) return a.distance < b.distance;
            return std::less<const Material*>()(a.material, b.material);
        }
        if (a.order != b.order) return a.order < b.order;
        return a.distance > b.distance;
    });

    auto draw = [&](const Item& it) {
        switch (it.kind) {
            case Item::MeshPart:
                DrawMeshPart(*static_cast<MeshRenderer*>(it.component), *it.material, it.submesh, pass);
                break;
            case Item::SpriteQuad:
                DrawSprite(*static_cast<SpriteRenderer*>(it.component), *it.material, pass);
                break;
            case Item::Particles:
                DrawParticles(*static_cast<ParticleSystem*>(it.component), *it.material, pass);
                break;
            case Item::Trail:
                DrawTrail(*static_cast<TrailRenderer*>(it.component), *it.material, pass);
                break;
        }
    };
    // Opaque objects first, so that the backdrop is laid only where none of them stands: a pixel of
    // the tower is then shaded once instead of the backdrop's picture or layers under it as well (on
    // the software renderer and on a phone alike, the frame's cost is the pixels it shades).
    const size_t backdropEnd = size_t(
        std::find_if(items.begin(), items.end(), [](const Item& it) { return it.queue >= kBackdropQueue; }) -
        items.begin());
    auto early = [](const Item& it) { return it.queue < 2500 && it.material->blend == Material::Blend::Opaque; };
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    g_bound = {};
    for (size_t i = backdropEnd; i < items.size() && items[i].queue < 2500; ++i)
        if (early(items[i])) draw(items[i]);
    // The backdrop at the far end of the depth range, where it leaves the depth as it was: it shows
    // only where the depth is still the cleared one. Its layers lie in one plane and are painted in
    // their order, as in the picture.
    glDepthRangef(1.0f, 1.0f);
    const size_t first = DrawBackdrop(cam, items, pass, vx, vy, vw, vh);
    for (size_t i = first; i < backdropEnd; ++i) draw(items[i]);
    glDepthRangef(0.0f, 1.0f);
    for (size_t i = backdropEnd; i < items.size(); ++i)
        if (!early(items[i])) draw(items[i]);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void DrawScene(int w, int h) {
    glViewport(0, 0, w, h);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Frame f;
    Collect(f);
    for (Camera* cam : f.cameras) RenderCamera(*cam, f, w, h);
}

// ---- 5. the 2D lists -----------------------------------------------------------------------------
void DrawList2D(const DrawList& list, int w, int h) {
    if (list.empty()) return;
    State& s = S();
    glViewport(0, 0, w, h);
    UsePixelProgram(w, h, s.plain);
    UsePixelProgram(w, h, s.color);
    const Program* in = &s.color;
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(s.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.uiVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.vertices().size() * sizeof(Vertex2D)), list.vertices().data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list.indices().size() * sizeof(uint32_t)), list.indices().data(),
                 GL_STREAM_DRAW);
    for (const DrawList::Command& c : list.commands()) {
        if (c.indexCount == 0) continue;
        if (c.scissored) {
            if (c.scissor.empty()) continue;
            int x0 = int(std::floor(c.scissor.xMin())), y0 = int(std::floor(c.scissor.yMin()));
            int x1 = int(std::ceil(c.scissor.xMax())), y1 = int(std::ceil(c.scissor.yMax()));
            glEnable(GL_SCISSOR_TEST);
            glScissor(x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        const Program& want = c.texture ? s.color : s.plain;
        if (in != &want) glUseProgram((in = &want)->id);
        // TextureId binds the texture (uploading it when it changed).
        if (c.texture) TextureId(c.texture.get());
        glDrawElements(GL_TRIANGLES, GLsizei(c.indexCount), GL_UNSIGNED_INT,
                       (void*)(uintptr_t(c.firstIndex) * sizeof(uint32_t)));
        ++s.building.drawCalls;
        s.building.triangles += int(c.indexCount / 3);
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

void CheckErrors() {
    GLenum e = glGetError();
    // WebGL's CONTEXT_LOST_WEBGL: the context went away during the frame, which the window backend
    // deals with; it is no fault of the drawing.
    constexpr GLenum kContextLost = 0x9242;
    if (e == GL_NO_ERROR || e == kContextLost) return;
    State& s = S();
    if (s.glErrorsReported < 10) {
        char text[64];
        std::snprintf(text, sizeof text, "renderer: GL error 0x%04x in a frame", unsigned(e));
        Log::Error(text);
        ++s.glErrorsReported;
    }
    while (glGetError() != GL_NO_ERROR) {
    }
}

void FramebufferSize(int& w, int& h) {
    Window* win = App::Get().window();
    w = win ? win->width() : Screen::width();
    h = win ? win->height() : Screen::height();
}

}  // namespace

// ---- 6. the frame, installation and screenshots --------------------------------------------------
namespace Renderer {

void RenderFrame() {
    State& s = S();
    // A browser may take the context away for a while (see OnContextLost): nothing is drawn then.
    Window* win = App::Get().window();
    if (!s.drawing || !win || !win->hasGraphics() || !EnsureReady()) {
        Draw2D::EndFrame();
        return;
    }
    s.building = Stats();
    int w, h;
    FramebufferSize(w, h);
    DrawScene(w, h);
    Draw2D::RunPainters();
    World::Get().CallOnGUI();
    DrawList2D(Draw2D::Canvas(), w, h);
    DrawList2D(Draw2D::Overlay(), w, h);
    Draw2D::EndFrame();
#ifdef __EMSCRIPTEN__
    // In a browser glGetError waits for the GPU process to finish everything asked so far, which
    // takes the GPU's work out of the time the page has for the next frame: once a second there.
    static int sinceCheck = 0;
    if (++sinceCheck >= 60) {
        sinceCheck = 0;
        CheckErrors();
    }
#else
    CheckErrors();
#endif
    s.stats = s.building;
}

bool Install() {
    State& s = S();
    Window* win = App::Get().window();
    s.installed = true;
    s.drawing = win && win->hasGraphics();
    if (!s.drawing) {
        // Headless: nothing is drawn, but whatever the UI queued must not pile up.
        World::Get().SetHook(World::Phase::Render, "render", [] { Draw2D::EndFrame(); });
        return false;
    }
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    Log::Info(std::string("renderer: ") + (version ? version : "?") + " on " + (renderer ? renderer : "?"));
    World::Get().SetHook(World::Phase::Render, "render", [] {
        if (App::Get().drawsThisFrame())
            RenderFrame();
        else
            Draw2D::EndFrame();  // as headless: what the UI queued must not pile up
    });
    App::Get().screenshot = [](const std::string& path) { return WriteScreenshot(path); };
    return true;
}

void Uninstall() {
    State& s = S();
    World::Get().SetHook(World::Phase::Render, "render", nullptr);
    if (s.drawing) App::Get().screenshot = nullptr;
    s.installed = false;
    s.drawing = false;
}

bool drawing() { return S().drawing; }

void Finish() {
    if (S().drawing && g_context != 0) glFinish();
}

const Stats& stats() { return S().stats; }

bool Capture(std::vector<uint8_t>& rgba, int& w, int& h) {
    State& s = S();
    if (!s.drawing || !EnsureReady()) return false;
    FramebufferSize(w, h);
    if (w <= 0 || h <= 0) return false;
    // The frame is drawn again because a presented back buffer holds undefined contents.
    DrawScene(w, h);
    DrawList2D(Draw2D::LastCanvas(), w, h);
    DrawList2D(Draw2D::LastOverlay(), w, h);
    rgba.assign(size_t(w) * size_t(h) * 4, 0);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    CheckErrors();
    return true;
}

bool WriteScreenshot(const std::string& path) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!Capture(rgba, w, h)) {
        Log::Error("screenshot: there is no picture to take without graphics");
        return false;
    }
    // RGB, top row first as PNG files store it.
    std::vector<uint8_t> rgb(size_t(w) * size_t(h) * 3);
    for (int y = 0; y < h; ++y) {
        const uint8_t* src = &rgba[size_t(h - 1 - y) * size_t(w) * 4];
        uint8_t* dst = &rgb[size_t(y) * size_t(w) * 3];
        for (int x = 0; x < w; ++x) {
            dst[x * 3] = src[x * 4];
            dst[x * 3 + 1] = src[x * 4 + 1];
            dst[x * 3 + 2] = src[x * 4 + 2];
        }
    }
    std::string png;
    auto append = [](void* ctx, void* data, int size) {
        static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), size_t(size));
    };
    if (!stbi_write_png_to_func(append, &png, w, h, 3, rgb.data(), w * 3) || png.empty()) {
        Log::Error("screenshot: the PNG could not be encoded");
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(png.data(), std::streamsize(png.size()));
    out.close();
    if (!out) {
        Log::Error("screenshot: cannot write " + path);
        return false;
    }
    Log::Info("screenshot: " + path + " (" + std::to_string(w) + "x" + std::to_string(h) + ")");
    return true;
}

void OnContextLost() {
    State& s = S();
    g_context = 0;
    s.ready = false;
    s.lit = s.unlit = s.litTextured = s.unlitTextured = s.color = s.copy = s.plain = Program();
    s.streamVao = s.streamVbo = s.streamIbo = s.uiVao = s.uiVbo = s.uiIbo = 0;
    s.backdropFbo = s.backdropTexture = 0;
    s.backdropW = s.backdropH = 0;
    s.backdropParts.clear();
    s.backdropLastFrame.clear();
}

}  // namespace Renderer
}  // namespace engine
