// Sections: programs and uniforms; GPU resources (meshes, textures, targets);
// the frame (shadow map, views, sky, batches); overlay; read-back.
#include "platform/render/GlBackend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/render/GlShaders.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"
#include "platform/render/Window.h"

namespace moto {

namespace {

// The size and offset tables in UploadMesh repeat this layout and must change with it. A plain
// vertex is 12 floats; a skinned one is 20, with the bone data behind the common part.
constexpr int kVertexFloats = 12;  // position 3, normal 3, uv 2, colour 4
constexpr int kBoneFloats = 8;     // skinned meshes: bone indices 4, weights 4
// BeginFrame sweeps every 60 frames, so a resource goes between 181 and 240 frames after its last
// use: one last used in frame 10 survives the sweep at 180 and is deleted at 240.
constexpr std::uint64_t kEvictAfterFrames = 180;
// Units 0 to 2 belong to the material's textures. The shadow map has a unit of its own, so
// DrawView can bind it once and SetMaterial never displaces it.
constexpr GLuint kShadowUnit = 3;

// Returns 0 on failure, with the driver's log (cut to the buffer) in `error` unless that is null.
// On success the caller owns the shader.
GLuint CompileShader(GLenum type, const std::string& source, std::string* error) {
  const GLuint shader = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    if (error) *error = log;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

GLuint LinkProgram(bool gles, const char* vertex, const char* fragment, std::string* error,
                   const std::string& defines = "") {
  // The defines go in front of both stages, so one pair of sources yields many variants and the
  // two stages always agree on them.
  const std::string header = gl_shaders::Header(gles) + defines;
  const GLuint vs = CompileShader(GL_VERTEX_SHADER, header + vertex, error);
  if (!vs) return 0;
  const GLuint fs = CompileShader(GL_FRAGMENT_SHADER, header + fragment, error);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // GL keeps an attached shader alive until its program goes, so both can be released here, ahead
  // of the status check, and neither outcome leaks them.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    if (error) *error = log;
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

// Uniform locations looked up by name once, cached per program.
class Uniforms {
 public:
  // The cache is not cleared here, so an instance must stay with one program: locations found for
  // another would be wrong for this one.
  void Bind(GLuint program) { program_ = program; }
  GLint operator[](const char* name) {
    auto it = cache_.find(name);
    // A name the program lacks gives -1, which is cached like any other; GL ignores uniform calls
    // at -1, so callers may set uniforms that a variant does not use.
    if (it == cache_.end()) it = cache_.emplace(name, glGetUniformLocation(program_, name)).first;
    return it->second;
  }

 private:
  GLuint program_ = 0;
  std::map<std::string, GLint, std::less<>> cache_;
};

void SetVec3(GLint at, const Vec3& v) { glUniform3f(at, v.x, v.y, v.z); }
void SetColor3(GLint at, const Color& c) { glUniform3f(at, c.r, c.g, c.b); }
// glm stores matrices column by column, as GL expects, hence no transpose.
void SetMat4(GLint at, const Mat4& m) { glUniformMatrix4fv(at, 1, GL_FALSE, &m[0][0]); }

}  // namespace

struct GlBackend::SceneProgram {
  GLuint program = 0;  // 0: did not build (said once)
  Uniforms u;
  // Compared with viewStamp_, which DrawView raises for each view; a mismatch makes SetMaterial
  // send the view uniforms again.
  std::uint64_t viewStamp = 0;  // the view whose uniforms it holds
};

struct GlBackend::Programs {
  GLuint depth = 0, depthSkinned = 0, sky = 0, overlay = 0;
  Uniforms depthU, depthSkinnedU, skyU, overlayU;
  std::map<int, SceneProgram> scene;  // by SceneVariant::Key()
};

struct GlBackend::GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  std::uint64_t version = 0;
  std::uint64_t lastUsed = 0;
};

struct GlBackend::GpuTexture {
  GLuint texture = 0;
  std::uint64_t version = 0;
  std::uint64_t lastUsed = 0;
  std::weak_ptr<const OverlayImage> image;  // overlay images only
};

// --- programs ------------------------------------------------------------------

GlBackend::GlBackend(Window& window) : window_(window), programs_(std::make_unique<Programs>()) {}

// Needs the GL context to be current still. GL ignores the name 0 in these calls, so this also
// works when Init stopped halfway or a target was never made.
GlBackend::~GlBackend() {
  for (auto& [id, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  for (auto& [id, t] : textures_) glDeleteTextures(1, &t.texture);
  for (auto& [id, t] : overlayTextures_) glDeleteTextures(1, &t.texture);
  const GLuint buffers[] = {instanceBuffer_, overlayVbo_, overlayIbo_};
  glDeleteBuffers(3, buffers);
  const GLuint vaos[] = {emptyVao_, overlayVao_};
  glDeleteVertexArrays(2, vaos);
  const GLuint textures[] = {whiteTexture_, shadowTexture_};
  glDeleteTextures(2, textures);
  glDeleteFramebuffers(1, &shadowFbo_);
  const GLuint fbos[] = {msaaFbo_, resolveFbo_};
  glDeleteFramebuffers(2, fbos);
  const GLuint rbs[] = {msaaColor_, msaaDepth_, resolveColor_};
  glDeleteRenderbuffers(3, rbs);
  for (GLuint p : {programs_->depth, programs_->depthSkinned, programs_->sky, programs_->overlay})
    glDeleteProgram(p);
  for (auto& [key, p] : programs_->scene) glDeleteProgram(p.program);
}

// Must succeed before the first frame. It stops at the first program that does not build and
// leaves what exists to the destructor.
bool GlBackend::Init(std::string* error) {
  const bool gles = window_.gles();
  Programs& p = *programs_;
  std::string why;
  struct Build {
    GLuint* out;
    Uniforms* uniforms;
    const char* vs;
    const char* fs;
    const char* name;
    const char* defines;
  } builds[] = {
      {&p.depth, &p.depthU, gl_shaders::kDepthVertex, gl_shaders::kDepthFragment, "shadow",
       "#define SKINNED 0\n"},
      {&p.depthSkinned, &p.depthSkinnedU, gl_shaders::kDepthVertex, gl_shaders::kDepthFragment,
       "skinned shadow", "#define SKINNED 1\n"},
      {&p.sky, &p.skyU, gl_shaders::kSkyVertex, gl_shaders::kSkyFragment, "sky", ""},
      {&p.overlay, &p.overlayU, gl_shaders::kOverlayVertex, gl_shaders::kOverlayFragment, "overlay", ""}};
  for (Build& b : builds) {
    *b.out = LinkProgram(gles, b.vs, b.fs, &why, b.defines);
    if (!*b.out) {
      if (error) *error = std::string("the ") + b.name + " shader does not build: " + why;
      return false;
    }
    b.uniforms->Bind(*b.out);
  }
  // The richest scene variants build now, so a context that cannot take
  // them fails here with the reason; the others build when first drawn.
  for (const gl_shaders::SceneVariant& v :
       {gl_shaders::SceneVariant{2, true, true, false, 4, true, false},
        gl_shaders::SceneVariant{0, true, true, true, 4, true, true, true}})
    if (!SceneProgramFor(v).program) {
      if (error) *error = "the scene shader does not build: " + sceneError_;
      return false;
    }
  // glUniform calls act on the program in use, so it has to be made current first. The sampler
  // unit never changes and is set just this once.
  glUseProgram(p.overlay);
  glUniform1i(p.overlayU["uImage"], 0);

  glGenVertexArrays(1, &emptyVao_);
  glGenBuffers(1, &instanceBuffer_);
  glGenVertexArrays(1, &overlayVao_);
  glGenBuffers(1, &overlayVbo_);
  glGenBuffers(1, &overlayIbo_);
  glBindVertexArray(overlayVao_);
  glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
  // The index buffer binding is recorded in the vertex array bound above. DrawOverlay therefore
  // binds only the vertex array and the vertex buffer before it uploads indices.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIbo_);
  const GLsizei stride = sizeof(OverlayVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(OverlayVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(OverlayVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(OverlayVertex, color)));
  glBindVertexArray(0);

  // One white texel for surfaces without a texture: a sampler bound to it reads 1 in each channel,
  // which leaves a multiplied colour unchanged.
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &whiteTexture_);
  glBindTexture(GL_TEXTURE_2D, whiteTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // Placeholder shadow map so the sampler is always complete.
  glGenTextures(1, &shadowTexture_);
  glGenFramebuffers(1, &shadowFbo_);
  // Rows are tightly packed. With GL's default alignment of 4, a one-byte-per-pixel image 5 wide
  // would be read as 8 bytes per row and come out skewed. This is context state, set once for all
  // later uploads and read-backs.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  return true;
}

bool GlBackend::BuildSceneVariant(const gl_shaders::SceneVariant& variant, std::string* error) {
  if (SceneProgramFor(variant).program) return true;
  if (error) *error = sceneError_;
  return false;
}

// A variant that fails stays in the map with program 0, so it is neither compiled nor logged
// again. References into the map remain valid as it grows. A first build leaves the new program in
// use, so callers must select the program they want afterwards.
GlBackend::SceneProgram& GlBackend::SceneProgramFor(const gl_shaders::SceneVariant& variant) {
  auto [it, added] = programs_->scene.try_emplace(variant.Key());
  SceneProgram& p = it->second;
  if (!added) return p;
  p.program = LinkProgram(window_.gles(), gl_shaders::kSceneVertex, gl_shaders::kSceneFragment, &sceneError_,
                          gl_shaders::SceneDefines(variant));
  if (!p.program) {
    Log::Error("a scene shader variant does not build (its surfaces are not drawn): " + sceneError_);
    return p;
  }
  p.u.Bind(p.program);
  glUseProgram(p.program);
  glUniform1i(p.u["uTex0"], 0);
  glUniform1i(p.u["uTex1"], 1);
  glUniform1i(p.u["uTex2"], 2);
  glUniform1i(p.u["uShadowMap"], kShadowUnit);
  return p;
}

// --- GPU resources --------------------------------------------------------------

const GlBackend::GpuMesh& GlBackend::UploadMesh(const Mesh& mesh) {
  GpuMesh& g = meshes_[mesh.id()];
  // Marking the use comes before the early returns, so a mesh that is drawn each frame is never
  // evicted, even when nothing has to be uploaded.
  g.lastUsed = frameNumber_;
  if (g.vao && g.version == mesh.version) return g;
  if (std::string why; !mesh.Validate(&why)) {
    // A damaged mesh is skipped (and said once per version), never sent to GL.
    if (g.version != mesh.version) Log::Error("not drawing mesh " + why);
    g.version = mesh.version;
    // A count of 0 is what makes DrawBatches pass over the mesh, including one whose earlier
    // version was uploaded and is still in the buffers.
    g.indexCount = 0;
    return g;
  }
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
  }
  // Skinned meshes carry their bone indices and weights too (the GPU bends them).
  const bool skinned = mesh.boneWeights.size() == mesh.vertices.size() && !mesh.bindposes.empty();
  const int floats = kVertexFloats + (skinned ? kBoneFloats : 0);
  // At least 0, so the clamp below has a valid range even for a mesh without bind poses.
  const int lastBone = std::max(0, static_cast<int>(mesh.bindposes.size()) - 1);
  std::vector<float> data(mesh.vertices.size() * floats);
  for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
    float* v = &data[i * floats];
    // Attributes shorter than the vertex list are filled with defaults, so the vertex layout is
    // the same for every unskinned mesh and one set of attribute pointers serves.
    const Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : kUp;
    const Vec2 uv = i < mesh.uv.size() ? mesh.uv[i] : Vec2(0.0f);
    const Color c = i < mesh.colors.size() ? mesh.colors[i] : Color{};
    const float values[kVertexFloats] = {mesh.vertices[i].x,
                                         mesh.vertices[i].y,
                                         mesh.vertices[i].z,
                                         n.x,
                                         n.y,
                                         n.z,
                                         uv.x,
                                         uv.y,
                                         c.r,
                                         c.g,
                                         c.b,
                                         c.a};
    std::memcpy(v, values, sizeof values);
    if (!skinned) continue;
    const BoneWeight& w = mesh.boneWeights[i];
    for (int k = 0; k < 4; ++k) {
      // Indices are clamped to the bones the mesh has, so a shader never reads beyond them: with 5
      // bind poses, index 9 becomes 4. They travel as floats like the rest of the vertex.
      v[kVertexFloats + k] = float(std::clamp(w.boneIndex[k], 0, lastBone));
      v[kVertexFloats + 4 + k] = std::max(0.0f, w.weight[k]);  // the CPU path skips weights not above 0
    }
  }
  stats_.verticesUploaded += static_cast<long>(mesh.vertices.size());
  // Must come first: the index buffer and the attribute pointers set below are recorded in the
  // vertex array that is bound.
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  const GLsizei stride = floats * sizeof(float);
  const int sizes[6] = {3, 3, 2, 4, 4, 4}, offsets[6] = {0, 3, 6, 8, 12, 16};
  const GLuint locations[6] = {0, 1, 2, 3, 8, 9};
  // Locations 8 and 9 carry bone indices and weights, as 4 to 7 are taken by the instance matrix.
  // Offsets count floats and become bytes here: the weights start at 16 * 4 = 64.
  for (int a = 0; a < (skinned ? 6 : 4); ++a) {
    glEnableVertexAttribArray(locations[a]);
    glVertexAttribPointer(locations[a], sizes[a], GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsets[a] * sizeof(float)));
  }
  // A mat4 attribute takes four locations, one per column. Divisor 1 advances them per instance
  // instead of per vertex. Their pointers are left to DrawBatches, since they depend on where a
  // batch starts in the instance buffer.
  for (GLuint a = 4; a < 8; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  // Unbound so that a later index buffer binding cannot land in this mesh's vertex array.
  glBindVertexArray(0);
  g.indexCount = static_cast<GLsizei>(mesh.indices.size());
  g.version = mesh.version;
  return g;
}

// Returns a name for the caller to bind. An upload binds the texture to whichever unit is active,
// so SetMaterial selects the unit before it calls this.
unsigned GlBackend::TextureFor(const Texture* texture) {
  if (!texture) return whiteTexture_;
  GpuTexture& g = textures_[texture->id()];
  g.lastUsed = frameNumber_;
  if (g.texture && g.version == texture->version) return g.texture;
  if (!g.texture) glGenTextures(1, &g.texture);
  glBindTexture(GL_TEXTURE_2D, g.texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               texture->pixels.data());
  const GLint wrap = texture->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Each upload replaces only the top level, so the smaller levels are generated again every time
  // the version changes.
  if (texture->mipmaps) {
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  } else {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  }
  g.version = texture->version;
  return g.texture;
}

unsigned GlBackend::OverlayTexture(const std::shared_ptr<const OverlayImage>& image) {
  GpuTexture& g = overlayTextures_[image.get()];
  g.lastUsed = frameNumber_;
  // The same address may hold a newer image: compare the owner too.
  if (g.texture && g.version == image->version && g.image.lock() == image) return g.texture;
  if (!g.texture) glGenTextures(1, &g.texture);
  // A weak reference: the cache does not keep the image alive. Once its owner is gone, lock()
  // gives null and a new image at that address is uploaded afresh.
  g.image = image;
  g.version = image->version;
  glBindTexture(GL_TEXTURE_2D, g.texture);
  const bool alpha = image->format == OverlayImage::Format::Alpha8;
  // The bytes GL will read: 64 by 32 pixels need 2048 as Alpha8 and 8192 as RGBA. An image with
  // fewer, or without a size, becomes a white texel, since GL would otherwise read past the end of
  // the pixels.
  const std::size_t expected = static_cast<std::size_t>(image->width) * image->height * (alpha ? 1 : 4);
  if (image->width <= 0 || image->height <= 0 || image->pixels.size() < expected) {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  } else {
    // Alpha8 data is stored in the red channel, which is why DrawOverlay gives such images a mode
    // of their own.
    glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_R8 : GL_RGBA8, image->width, image->height, 0,
                 alpha ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, image->pixels.data());
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return g.texture;
}

void GlBackend::EvictUnused() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (frameNumber_ - it->second.lastUsed > kEvictAfterFrames) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ibo);
      // erase returns the next entry, so the loop advances only when it keeps one.
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  auto evictTextures = [&](auto& map) {
    for (auto it = map.begin(); it != map.end();) {
      if (frameNumber_ - it->second.lastUsed > kEvictAfterFrames) {
        glDeleteTextures(1, &it->second.texture);
        it = map.erase(it);
      } else {
        ++it;
      }
    }
  };
  evictTextures(textures_);
  evictTextures(overlayTextures_);
}

// The 3D scene's own target: multisampled at High, smaller than the window
// with a render scale below 1, else none (the scene draws into the window).
void GlBackend::EnsureSceneTarget() {
  const int samples = msaaBroken_ ? 0 : frame_.antiAliasing;
  const float scale = scaleBroken_ ? 1.0f : std::clamp(frame_.renderScale, 0.25f, 1.0f);
  // Rounded, and at least one pixel: a 1280 by 720 window at scale 0.5 gives a 640 by 360 scene.
  // DrawView scales its viewports by these sizes, so they are set even when no target is made.
  sceneWidth_ = std::max(1, int(std::lround(frame_.width * scale)));
  sceneHeight_ = std::max(1, int(std::lround(frame_.height * scale)));
  // The msaa fields describe the last setup, including the case of no target at all, so an
  // unchanged frame returns here without touching GL.
  if (samples == msaaSamples_ && sceneWidth_ == msaaWidth_ && sceneHeight_ == msaaHeight_) return;
  if (msaaFbo_) {
    const GLuint fbos[] = {msaaFbo_, resolveFbo_};
    glDeleteFramebuffers(2, fbos);
    const GLuint rbs[] = {msaaColor_, msaaDepth_, resolveColor_};
    glDeleteRenderbuffers(3, rbs);
    msaaFbo_ = msaaColor_ = msaaDepth_ = resolveFbo_ = resolveColor_ = 0;
  }
  msaaSamples_ = samples;
  msaaWidth_ = sceneWidth_;
  msaaHeight_ = sceneHeight_;
  const int w = sceneWidth_, h = sceneHeight_;
  // msaaFbo_ stays 0, which is GL's name for the window's framebuffer; the code that binds it
  // needs no special case.
  if (samples <= 0 && w == frame_.width && h == frame_.height) return;
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // The driver may offer fewer samples than asked for. With 0 the storage is an ordinary
  // single-sampled one, used for scaling alone.
  const GLsizei n = std::min<GLint>(samples, maxSamples);
  glGenFramebuffers(1, &msaaFbo_);
  glGenRenderbuffers(1, &msaaColor_);
  glGenRenderbuffers(1, &msaaDepth_);
  glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, n, GL_RGBA8, w, h);
  glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, n, GL_DEPTH_COMPONENT24, w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth_);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (n > 0) {
    // OpenGL ES resolves only between identical formats, and the window's
    // format is not ours to choose: resolve into RGBA8 first, then copy.
    glGenFramebuffers(1, &resolveFbo_);
    glGenRenderbuffers(1, &resolveColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, resolveColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor_);
    complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  if (!complete) {
    if (n > 0) {
      Log::Warning("multisampled rendering is not available here; drawing without anti-aliasing");
      msaaBroken_ = true;
    } else {
      Log::Warning("a smaller scene target is not available here; drawing the scene at full size");
      scaleBroken_ = true;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The broken flag changes what is wanted, so the new round drops the incomplete target and
    // tries without that feature. A flag is never cleared, so the fallbacks run out: first no
    // multisampling, then full size, which needs no target.
    EnsureSceneTarget();
  }
}

// Into the window: multisamples resolved, a smaller scene stretched (with
// filtering) to the full window; the overlay is drawn after this, sharp.
void GlBackend::ResolveSceneTarget() {
  // DrawOverlay, ReadPixels and Present all call this, and only the first in a frame may copy; a
  // later copy would paint the scene over the overlay.
  if (sceneResolved_) return;
  sceneResolved_ = true;
  if (!msaaFbo_) return;
  // Blits obey the scissor, so one left on would cut the copy down to its rectangle.
  glDisable(GL_SCISSOR_TEST);
  const int w = sceneWidth_, h = sceneHeight_;
  GLuint source = msaaFbo_;
  if (resolveFbo_) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    // A multisample resolve needs equal sizes on both sides. Any stretching therefore waits for
    // the second blit.
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    source = resolveFbo_;
  }
  const bool stretch = w != frame_.width || h != frame_.height;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, w, h, 0, 0, frame_.width, frame_.height, GL_COLOR_BUFFER_BIT,
                    stretch ? GL_LINEAR : GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (glGetError() != GL_NO_ERROR) {
    // The window's buffer format does not take the copy: stop multisampling and scaling.
    Log::Warning("cannot copy the scene into the window; drawing it there directly");
    // The flags take effect when the next BeginFrame calls EnsureSceneTarget, which then chooses
    // the window itself.
    msaaBroken_ = true;
    scaleBroken_ = true;
  }
}

// --- the frame -------------------------------------------------------------------

void GlBackend::BeginFrame(const FrameSetup& frame) {
  // The finished frame is still in the window's back buffer and has to be shown before anything
  // new is drawn there.
  SwapIfPending();
  frame_ = frame;
  // Reset before the shadow map is drawn, as its draws and uploads count towards this frame.
  stats_ = {};
  ++frameNumber_;
  if (frameNumber_ % 60 == 0) EvictUnused();
  sceneResolved_ = false;
  DrawShadowMap();
  EnsureSceneTarget();
  stats_.scenePixels = sceneWidth_ * sceneHeight_;
  // Bound again because the shadow pass and a new scene target both change the framebuffer. The
  // scissor is turned off below since it would limit the clear.
  glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
  glViewport(0, 0, sceneWidth_, sceneHeight_);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);  // letterbox bars: wherever no camera draws
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlBackend::DrawShadowMap() {
  // Without shadows the old map stays allocated; SetMaterial then picks variants with no shadow
  // taps.
  if (frame_.shadowResolution <= 0) return;
  // Storage is made again only when the size changes. The framebuffer attachment and its draw
  // buffer settings then persist from frame to frame.
  if (shadowSize_ != frame_.shadowResolution) {
    shadowSize_ = frame_.shadowResolution;
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Lookups return the result of a depth comparison instead of the depth. With linear filtering
    // the hardware can blend neighbouring results, which softens the edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    // The framebuffer has depth only, so GL is told that there is no colour to write or read.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, shadowSize_, shadowSize_);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  // Both programs get the matrix because DrawBatches may switch between them. The unskinned one
  // must be in use last: DrawBatches assumes it and changes program only at the first skinned
  // item.
  glUseProgram(programs_->depthSkinned);
  SetMat4(programs_->depthSkinnedU["uLightViewProj"], frame_.lightViewProjection);
  glUseProgram(programs_->depth);
  SetMat4(programs_->depthU["uLightViewProj"], frame_.lightViewProjection);
  glDisable(GL_CULL_FACE);  // thin casters (ribbons, blades) shade from both sides
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depth away by 1.5 times the slope plus 2 depth steps, so lit surfaces do not
  // shadow themselves through rounding.
  glPolygonOffset(1.5f, 2.0f);
  DrawBatches(frame_.shadowCasters, true);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlBackend::DrawView(const ViewSetup& view, const std::vector<DrawItem>& items) {
  glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
  // Window pixels to the scene target's (smaller with a render scale).
  const float sx = float(sceneWidth_) / float(frame_.width), sy = float(sceneHeight_) / float(frame_.height);
  // Edges are rounded, not widths, so neighbouring views still meet. At half scale, views 0 to 5
  // and 5 to 10 get edges 0, 3 and 5, thus widths 3 and 2; rounding each width alone would give 3
  // and 3, one pixel too many.
  const int x0 = int(std::lround(view.viewport[0] * sx)), y0 = int(std::lround(view.viewport[1] * sy));
  const std::array<int, 4> v = {x0, y0, int(std::lround((view.viewport[0] + view.viewport[2]) * sx)) - x0,
                                int(std::lround((view.viewport[1] + view.viewport[3]) * sy)) - y0};
  glViewport(v[0], v[1], v[2], v[3]);
  glScissor(v[0], v[1], v[2], v[3]);
  // A viewport does not limit glClear but a scissor does, so a corner view clears just its own
  // rectangle.
  glEnable(GL_SCISSOR_TEST);
  // glClear skips the depth buffer while depth writes are off.
  glDepthMask(GL_TRUE);
  switch (view.clearFlags) {
    case CameraClearFlags::Skybox:
      // Colour is left alone, as DrawSky later covers the pixels that no solid surface took.
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::SolidColor:
      glClearColor(view.background.r, view.background.g, view.background.b, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::Depth:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::Nothing:
      break;
  }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glFrontFace(GL_CW);  // left-handed meshes: clockwise seen from the front
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);
  view_ = view;
  // Makes the view uniforms of each scene program stale; SetMaterial refreshes a program when it
  // is next used in this view.
  ++viewStamp_;
  viewProjection_ = view.projection * view.view;
  glActiveTexture(GL_TEXTURE0 + kShadowUnit);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glActiveTexture(GL_TEXTURE0);
  viewportSize_ = {v[2], v[3]};
  const auto seeThrough = [](const DrawItem& d) { return d.material && d.material->color.a < 1.0f; };
  // The usual case draws the list as it is, without copying it into two.
  if (std::none_of(items.begin(), items.end(), seeThrough)) {
    DrawBatches(items, false);
    if (view.clearFlags == CameraClearFlags::Skybox) DrawSky(view);
  } else {
    // See-through surfaces (a ghost) after everything solid and the sky,
    // blended over them without hiding what lies behind.
    std::vector<DrawItem> solid, glass;
    for (const DrawItem& d : items) (seeThrough(d) ? glass : solid).push_back(d);
    DrawBatches(solid, false);
    if (view.clearFlags == CameraClearFlags::Skybox) DrawSky(view);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Depth is still tested, so solid things hide glass, but glass writes none and cannot hide
    // other glass. Glass is drawn in list order; no sorting by distance happens here. Writes must
    // be on again afterwards for the next clear.
    glDepthMask(GL_FALSE);
    DrawBatches(glass, false);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  glDisable(GL_SCISSOR_TEST);
}

// Runs after the solid surfaces, so the depth test rejects sky pixels that are already covered.
void GlBackend::DrawSky(const ViewSetup& view) {
  const Environment& e = frame_.environment;
  Uniforms& u = programs_->skyU;
  glUseProgram(programs_->sky);
  // The inverse leads from clip space back to the world, which lets the shader find a viewing
  // direction for each pixel.
  SetMat4(u["uInvViewProj"], glm::inverse(view.projection * view.view));
  SetVec3(u["uCamPos"], view.position);
  SetColor3(u["uZenith"], e.skyZenith);
  SetColor3(u["uHorizon"], e.skyHorizon);
  SetColor3(u["uGround"], e.groundColor);
  SetVec3(u["uSunDir"], frame_.hasSun ? frame_.sunDirection : Vec3(0, -1, 0));
  SetColor3(u["uSunColor"], frame_.hasSun ? frame_.sunColor : Color{0, 0, 0, 1});
  glUniform1f(u["uSunSize"], frame_.hasSun ? e.sunSize : 2.0f);
  glUniform1i(u["uFogOn"], e.fog ? 1 : 0);
  SetColor3(u["uFogColor"], e.fogColor);
  glEnable(GL_DEPTH_TEST);
  // A sky at the far depth of 1.0 would fail GL_LESS against the cleared value of 1.0. The state
  // is put back below because glass may be drawn next.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  // The three vertices have no attributes, yet core OpenGL still wants a vertex array bound for a
  // draw.
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
  // Counts the whole viewport, so it is an upper estimate: covered sky pixels are included.
  stats_.shadedFragments += double(viewportSize_[0]) * viewportSize_[1];
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
}

// The program must already be in use, as SetMaterial ensures. Only programs that draw something in
// a view pay for this.
void GlBackend::SetViewUniforms(SceneProgram& p) {
  const ViewSetup& view = view_;
  const Environment& e = frame_.environment;
  Uniforms& u = p.u;
  p.viewStamp = viewStamp_;
  SetMat4(u["uViewProj"], view.projection * view.view);
  SetMat4(u["uLightViewProj"], frame_.lightViewProjection);
  SetVec3(u["uCamPos"], view.position);
  // Without a sun the colour is black and the direction a fixed unit vector, so the shader gets
  // valid numbers.
  SetVec3(u["uSunDir"], frame_.hasSun ? frame_.sunDirection : Vec3(0, -1, 0));
  SetColor3(u["uSunColor"], frame_.hasSun ? frame_.sunColor : Color{0, 0, 0, 1});
  SetColor3(u["uAmbientSky"], e.ambientSky);
  SetColor3(u["uAmbientGround"], e.groundColor);
  SetColor3(u["uFogColor"], e.fogColor);
  glUniform2f(u["uFogRange"], e.fogStart, e.fogEnd);
  glUniform1f(u["uShadowStrength"], frame_.shadowStrength);
  // One texel as a fraction of the map: 1/2048 for a map of 2048. The check avoids dividing by 0
  // before a map exists.
  glUniform1f(u["uShadowTexel"], shadowSize_ > 0 ? 1.0f / shadowSize_ : 0.0f);
  glUniform1f(u["uShadowBias"], frame_.shadowBiasDepth);
}

// The program for a material (compiled on first use) with its uniforms
// set; false when that variant does not build here.
bool GlBackend::SetMaterial(const Material& m, bool receiveShadows, bool skinned) {
  // These fields decide which program is compiled. Anything that differs only in value, such as
  // colour or texture scale, is a uniform and needs no variant of its own.
  gl_shaders::SceneVariant v;
  v.shading = static_cast<int>(m.shading);
  // Terrain uses a texture only when it has a noise texture, which then takes unit 0 in place of
  // the main texture.
  const bool packed = m.shading == Shading::Terrain && m.terrainNoise;
  v.texture = m.shading == Shading::Terrain ? packed : m.mainTexture != nullptr;
  v.vertexColor = m.vertexColor;
  v.specular = m.specular > 0.0f;
  // Zero taps where shadows are off or not received, so that variant has no shadow lookups to do.
  v.shadowTaps = receiveShadows && frame_.shadowResolution > 0 ? frame_.shadowTaps : 0;
  v.fog = frame_.environment.fog;
  v.doubleSided = m.doubleSided;
  v.skinned = skinned;
  v.bladeFade = m.bladeFadeDistance > 0.0f;
  SceneProgram& p = SceneProgramFor(v);
  if (!p.program) return false;
  glUseProgram(p.program);
  if (p.viewStamp != viewStamp_) SetViewUniforms(p);
  Uniforms& u = p.u;
  // DrawBatches sends bone matrices to this location after the call; -1 says there are none to
  // send.
  boneUniform_ = skinned ? u["uBones[0]"] : -1;
  glUniform4f(u["uColor"], m.color.r, m.color.g, m.color.b, m.color.a);
  glUniform2f(u["uTexScale"], m.textureScale.x, m.textureScale.y);
  glUniform1f(u["uSpecular"], m.specular);
  if (v.bladeFade) glUniform1f(u["uBladeFade"], m.bladeFadeDistance);
  if (packed) {
    // Six colours laid end to end as three floats each, the form glUniform3fv takes: colour 2
    // starts at index 6.
    float palette[18];
    for (int i = 0; i < 6; ++i) {
      palette[i * 3] = m.terrainPalette[i].r;
      palette[i * 3 + 1] = m.terrainPalette[i].g;
      palette[i * 3 + 2] = m.terrainPalette[i].b;
    }
    glUniform3fv(u["uPalette[0]"], 6, palette);
  }
  const Texture* units[3] = {packed ? m.terrainNoise.get() : m.mainTexture.get(), m.dirtTexture.get(),
                             m.rockTexture.get()};
  for (int i = 0; i < 3; ++i) {
    glActiveTexture(GL_TEXTURE0 + i);
    // The unit is selected first because TextureFor may upload. Null entries give the white
    // texture, so no unit keeps one from the previous material.
    glBindTexture(GL_TEXTURE_2D, TextureFor(units[i]));
  }
  glActiveTexture(GL_TEXTURE0);
  if (m.doubleSided)
    glDisable(GL_CULL_FACE);
  else
    glEnable(GL_CULL_FACE);
  return true;
}

// Consecutive items with the same mesh and material become one instanced
// draw; the caller sorted them so that equal ones are neighbours.
void GlBackend::DrawBatches(const std::vector<DrawItem>& items, bool depthOnly) {
  if (items.empty()) return;
  // The matrices of all items go up in one buffer, in item order, so a batch is found by the index
  // of its first item and no upload is needed per draw.
  std::vector<Mat4> models(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) models[i] = items[i].model;
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(models.size() * sizeof(Mat4)), models.data(),
               GL_STREAM_DRAW);
  const Material* boundMaterial = nullptr;
  // boundSkinned starts false to match the program DrawShadowMap leaves in use. In the colour pass
  // the null material forces SetMaterial for the first item.
  bool boundReceive = false, materialOk = true, boundSkinned = false;
  for (std::size_t first = 0; first < items.size();) {
    std::size_t last = first + 1;
    // A skinned mesh has bones of its own: never instanced.
    while (last < items.size() && !items[first].bones && !items[last].bones &&
           items[last].mesh == items[first].mesh &&
           (depthOnly || (items[last].material == items[first].material &&
                          items[last].receiveShadows == items[first].receiveShadows)))
      ++last;
    const DrawItem& item = items[first];
    const bool skinned = item.bones != nullptr;
    // Skinning is compared too, since the same material needs another program for skinned meshes.
    // A failed variant stays failed until one of these changes.
    if (!depthOnly &&
        (item.material != boundMaterial || item.receiveShadows != boundReceive || skinned != boundSkinned)) {
      materialOk = SetMaterial(*item.material, item.receiveShadows, skinned);
      boundMaterial = item.material;
      boundReceive = item.receiveShadows;
    }
    if (depthOnly && skinned != boundSkinned) {
      glUseProgram(skinned ? programs_->depthSkinned : programs_->depth);
      boneUniform_ = skinned ? programs_->depthSkinnedU["uBones[0]"] : -1;
    }
    boundSkinned = skinned;
    if (skinned && boneUniform_ >= 0 && !item.bones->empty()) {
      // 32 is the number of bone matrices the shaders hold; more than that are not sent.
      const auto n = static_cast<GLsizei>(std::min<std::size_t>(item.bones->size(), 32));
      glUniformMatrix4fv(boneUniform_, n, GL_FALSE, &(*item.bones)[0][0][0]);
    }
    // Comes after the material is set but before the vertex array is bound, because an upload
    // binds and unbinds vertex arrays itself.
    const GpuMesh& g = UploadMesh(*item.mesh);
    // Skips the whole batch, so a damaged mesh or a missing program costs its own items and
    // nothing else.
    if (g.indexCount == 0 || !materialOk) {
      first = last;
      continue;
    }
    glBindVertexArray(g.vao);
    // Attribute pointers take the buffer bound at that moment, and UploadMesh may have left a
    // mesh's own buffer there. Each batch points at its first matrix: item 5, column 2 starts at
    // byte 5 * 64 + 2 * 16 = 352.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    for (GLuint c = 0; c < 4; ++c)
      glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                            reinterpret_cast<void*>(first * sizeof(Mat4) + c * sizeof(Vec4)));
    const auto count = static_cast<GLsizei>(last - first);
    glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, count);
    ++stats_.drawCalls;
    // A mesh of 36 indices drawn 10 times counts as 12 * 10 = 120 triangles.
    stats_.triangles += long(g.indexCount / 3) * count;
    // Shadow draws shade no colour, so they are counted apart. A negative estimate means that none
    // was given, and the mesh's bounds are projected here; merged items bring the sum of their
    // parts, as bounds without the bone matrices would mislead.
    if (depthOnly)
      ++stats_.shadowDraws;
    else
      for (std::size_t i = first; i < last; ++i)
        stats_.shadedFragments += items[i].estimatedPixels >= 0.0
                                      ? items[i].estimatedPixels
                                      : ProjectedArea(item.mesh->bounds, viewProjection_ * items[i].model,
                                                      viewportSize_[0], viewportSize_[1]);
    first = last;
  }
  glBindVertexArray(0);
}

// --- overlay ------------------------------------------------------------------------

void GlBackend::DrawOverlay(const OverlayDrawList& overlay) {
  // Done before the early return, so the scene reaches the window even when there is no overlay.
  ResolveSceneTarget();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, frame_.width, frame_.height);
  if (overlay.batches.empty() || overlay.vertices.empty()) return;
  // One bad index would make GL read beyond the vertex buffer. The list is checked before any
  // state changes, so giving up here leaves nothing to restore.
  for (std::uint32_t i : overlay.indices)
    if (i >= overlay.vertices.size()) {
      Log::Error("overlay index out of range; the overlay is not drawn this frame");
      return;
    }
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Colour is blended as usual, while alpha uses a factor of one so that coverage adds up: half
  // over half gives 0.5 + 0.5 * 0.5 = 0.75, where the colour factors would give 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(programs_->overlay);
  glUniform2f(programs_->overlayU["uScreen"], float(frame_.width), float(frame_.height));
  glBindVertexArray(overlayVao_);
  glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(overlay.vertices.size() * sizeof(OverlayVertex)),
               overlay.vertices.data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(overlay.indices.size() * sizeof(std::uint32_t)),
               overlay.indices.data(), GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);
  for (const OverlayBatch& b : overlay.batches) {
    // A batch reaching past the index list is dropped and the others still draw. The sum is formed
    // in size_t, so large values do not wrap at 32 bits on a 64-bit build.
    if (b.indexCount == 0 || std::size_t(b.firstIndex) + b.indexCount > overlay.indices.size()) continue;
    // Mode 0 is for no image, 1 for a colour image and 2 for one whose alpha sits in the red
    // channel.
    int mode = 0;
    if (b.image) mode = b.image->format == OverlayImage::Format::Alpha8 ? 2 : 1;
    glUniform1i(programs_->overlayU["uMode"], mode);
    glBindTexture(GL_TEXTURE_2D, b.image ? OverlayTexture(b.image) : whiteTexture_);
    // A clip without width or height means no clipping. In a window 720 high, a clip at y 20 with
    // height 100 gets a scissor starting at 720 - 20 - 100 = 600.
    if (b.clip.z > 0.0f && b.clip.w > 0.0f) {
      glEnable(GL_SCISSOR_TEST);
      // Clip rectangles are top-left based; GL's scissor is bottom-left.
      glScissor(int(b.clip.x), int(frame_.height - b.clip.y - b.clip.w), int(b.clip.z), int(b.clip.w));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    // The last argument is a byte offset into the bound index buffer, hence the factor of four.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(std::size_t(b.firstIndex) * sizeof(std::uint32_t)));
    ++stats_.drawCalls;
  }
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

// --- read-back ------------------------------------------------------------------------

Image GlBackend::ReadPixels() {
  // Reads the window's framebuffer, so the scene has to be there first. Called before DrawOverlay,
  // the picture shows the scene alone.
  ResolveSceneTarget();
  Image image;
  image.width = frame_.width;
  image.height = frame_.height;
  image.pixels.resize(static_cast<std::size_t>(image.width) * image.height * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
  // GL rows start at the bottom; images start at the top.
  const std::size_t row = static_cast<std::size_t>(image.width) * 4;
  std::vector<std::uint8_t> swap(row);
  // Swaps rows from the outside in. With an odd height the middle row stays where it is: 5 rows
  // need two swaps.
  for (int y = 0; y < image.height / 2; ++y) {
    std::uint8_t* a = &image.pixels[y * row];
    std::uint8_t* b = &image.pixels[(image.height - 1 - y) * row];
    std::memcpy(swap.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, swap.data(), row);
  }
  // The window's alpha depends on blending and on its format, so the picture is made opaque.
  for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
  return image;
}

void GlBackend::Present() {
  // Covers frames without an overlay, where nothing has copied the scene yet.
  ResolveSceneTarget();
  // A GL error means a bug here, not bad input: say so once, keep drawing.
  if (const GLenum e = glGetError(); e != GL_NO_ERROR && !reportedGlError_) {
    reportedGlError_ = true;
    char code[16];
    std::snprintf(code, sizeof code, "0x%04x", e);
    Log::Error(std::string("OpenGL error ") + code + " in frame " + std::to_string(frameNumber_));
  }
  // The rasteriser starts on the frame now, and the window shows it when
  // the next frame starts drawing: a software rasteriser's swap waits for
  // every pixel, and the game's work on the next frame (physics, the UI,
  // the scene walk) runs meanwhile instead of after it.
  glFlush();
  // BeginFrame does the swap through SwapIfPending, so until then the finished frame stays in the
  // back buffer.
  swapPending_ = true;
}

void GlBackend::SwapIfPending() {
  if (!swapPending_) return;
  // Cleared first, so a second call before the next Present does nothing.
  swapPending_ = false;
  window_.SwapBuffers();
}

}  // namespace moto
