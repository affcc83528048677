#include "engine/render/gl_renderer.h"

#include <stb_image_write.h>

#include <algorithm>
#include <map>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/gl_api.h"
#include "engine/render/gl_program.h"
#include "engine/render/gl_targets.h"
#include "engine/render/gui.h"
#include "engine/render/material_noise.h"
#include "engine/render/mesh_data.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shadow_fit.h"

namespace engine {
namespace {

constexpr int kInstanceFloats = 16 + 4 + 4 + 1 + 4 + 1;  // model, colour, emission, pattern scale, rim, held
constexpr int kFlatFloats = 3 + 4 + 2;  // position, colour, particle corner
// The sun's shadow map: texels a side, and how far along the view it reaches (beyond it the fog
// has begun to swallow the ground's detail, and the blobs still sit under what stands there).
constexpr int kShadowMapSize = 1536;
constexpr float kShadowDistance = 50;
constexpr int kMultisamples = 4;
// The material noise texture: texels a side (tiles; 64 KB), and its fixed seed.
constexpr int kNoiseSize = 128;
constexpr uint64_t kNoiseSeed = 0x5eedf1a4e;
// Point lights (flashes, flames) a frame gives the scene: the nearest to the eye.
constexpr size_t kMaxPointLights = 4;

int PatternOf(const std::string& texture) {
  if (texture == "snow") return 1;
  if (texture == "ice") return 2;
  if (texture == "bark") return 3;
  if (texture == "wrappingPaper") return 4;
  if (texture == "checker") return 5;
  if (texture == "stone") return 6;
  if (texture == "iceBlocks") return 7;
  if (texture == "wood") return 8;
  return 0;
}

// A mesh on the GPU with its own instance buffer.
struct GpuMesh {
  // A vao of 0 marks a mesh that is not on the GPU; Upload and MeshFor both test it.
  GLuint vao = 0, vbo = 0, ibo = 0, instances = 0;
  GLsizei indexCount = 0;
  int version = -1;
  long lastUsedFrame = 0;

  void Upload(const MeshData& m) {
    if (!vao) {
      glGenVertexArrays(1, &vao);
      glGenBuffers(1, &vbo);
      glGenBuffers(1, &ibo);
      glGenBuffers(1, &instances);
    }
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m.vertices.size() * sizeof(MeshVertex)), m.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), (void*)offsetof(MeshVertex, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), (void*)offsetof(MeshVertex, normal));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), (void*)offsetof(MeshVertex, uv));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m.indices.size() * sizeof(unsigned)), m.indices.data(), GL_STATIC_DRAW);
    indexCount = GLsizei(m.indices.size());
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    const GLsizei stride = kInstanceFloats * sizeof(float);
    for (int i = 0; i < 4; ++i) {  // the model matrix, column by column
      glEnableVertexAttribArray(GLuint(3 + i));
      glVertexAttribPointer(GLuint(3 + i), 4, GL_FLOAT, GL_FALSE, stride, (void*)(sizeof(float) * 4 * size_t(i)));
      glVertexAttribDivisor(GLuint(3 + i), 1);
    }
    glEnableVertexAttribArray(7);
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride, (void*)(sizeof(float) * 16));
    glVertexAttribDivisor(7, 1);
    glEnableVertexAttribArray(8);
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride, (void*)(sizeof(float) * 20));
    glVertexAttribDivisor(8, 1);
    glEnableVertexAttribArray(9);
    glVertexAttribPointer(9, 1, GL_FLOAT, GL_FALSE, stride, (void*)(sizeof(float) * 24));
    glVertexAttribDivisor(9, 1);
    glEnableVertexAttribArray(10);
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride, (void*)(sizeof(float) * 25));
    glVertexAttribDivisor(10, 1);
    glEnableVertexAttribArray(11);
    glVertexAttribPointer(11, 1, GL_FLOAT, GL_FALSE, stride, (void*)(sizeof(float) * 29));
    glVertexAttribDivisor(11, 1);
    glBindVertexArray(0);
  }
  void Release() {
    if (!vao) return;
    glDeleteVertexArrays(1, &vao);
    GLuint b[] = {vbo, ibo, instances};
    glDeleteBuffers(3, b);
    vao = 0;
  }
};

class GlRenderer : public Renderer {
 public:
  explicit GlRenderer(Window& window) : window_(window) {}
  ~GlRenderer() override {
    for (auto& [k, m] : meshes_) m.Release();
    for (auto& [k, m] : custom_) m.Release();
    glDeleteVertexArrays(1, &flatVao_);
    glDeleteBuffers(1, &flatVbo_);
    glDeleteVertexArrays(1, &quadVao_);
    glDeleteBuffers(1, &quadVbo_);
    glDeleteProgram(meshProgram_);
    glDeleteProgram(shadowedMeshProgram_);
    glDeleteProgram(skyProgram_);
    glDeleteProgram(flatProgram_);
    glDeleteProgram(guiProgram_);
    glDeleteProgram(shadowProgram_);
    glDeleteTextures(1, &noiseTexture_);
  }

  bool Init(std::string* error) {
    const std::string dir = window_.options().shaderDir;
    meshProgram_ = LoadProgram(dir, "mesh", error);
    // The same body with the shadow map's look-ups: low quality does not pay for them.
    shadowedMeshProgram_ = meshProgram_ ? LoadProgram(dir, "mesh", error, "#define SHADOWS\n") : 0;
    flatProgram_ = shadowedMeshProgram_ ? LoadProgram(dir, "flat", error) : 0;
    guiProgram_ = flatProgram_ ? LoadProgram(dir, "gui", error) : 0;
    skyProgram_ = guiProgram_ ? LoadProgram(dir, "sky", error) : 0;
    shadowProgram_ = skyProgram_ ? LoadProgram(dir, "shadow", error) : 0;
    if (!shadowProgram_) return false;
    // A software rasterizer shades every sample: there multisampling would cost more than the
    // whole scene, so high quality keeps it for GPUs.
    const GLubyte* name = glGetString(GL_RENDERER);
    const std::string renderer = name ? reinterpret_cast<const char*>(name) : "";
    softwareRasterizer_ = renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos ||
                          renderer.find("SwiftShader") != std::string::npos;
#ifdef __EMSCRIPTEN__
    // WebGL refuses to resolve a multisampled target into the page's canvas (its blit wants the
    // same format and bounds), which left the scene black; and a browser hides which rasterizer
    // draws. The page draws without the multisampled target.
    multisampleAllowed_ = false;
#endif
    if (!shadowMap_.Create(kShadowMapSize)) Log::Warning("the sun's shadow map cannot be made here; high quality draws the blobs alone");
    glUseProgram(shadowedMeshProgram_);
    glUniform1i(glGetUniformLocation(shadowedMeshProgram_, "uShadowMap"), 1);
    for (GLuint p : {meshProgram_, shadowedMeshProgram_}) {
      glUseProgram(p);
      glUniform1i(glGetUniformLocation(p, "uNoise"), 2);
    }
    glUseProgram(0);
    CreateNoiseTexture();
    glGenVertexArrays(1, &flatVao_);
    glGenBuffers(1, &flatVbo_);
    glBindVertexArray(flatVao_);
    glBindBuffer(GL_ARRAY_BUFFER, flatVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kFlatFloats * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, kFlatFloats * sizeof(float), (void*)(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, kFlatFloats * sizeof(float), (void*)(7 * sizeof(float)));
    const float corners[] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
    glGenVertexArrays(1, &quadVao_);
    glGenBuffers(1, &quadVbo_);
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);
    return true;
  }

  bool RequestScreenshot(const std::string& path) override {
    // Only kept here; the next EndFrame writes it, and a second request before then replaces the
    // first.
    screenshotPath_ = path;
    return true;
  }

  void Render(World& world) override {
    stats_ = {};
    ++frame_;
    width_ = window_.width();
    height_ = window_.height();
    if (auto* screen = world.Service<Screen>()) window_.ReportTo(*screen);
    const bool high = quality_ == GraphicsQuality::High;
    Camera* camera = Camera::Main(world);
    const bool scene = camera && width_ > 0 && height_ > 0;
    shadows_ = false;
    if (scene) {
      BuildDrawList(world, *camera, list_);
      viewProjection_ = camera->ProjectionMatrix(float(width_) / float(height_)) * list_.view;
      UploadInstances();
      shadows_ = high && shadowMap_.size() > 0;
      // Redrawn every second frame: a shadow a frame behind its caster (1/60 s) is not seen,
      // and the map's pass costs as much as a third of the scene's on a software rasterizer.
      // The scene samples it with the fit it was drawn with.
      if (shadows_ && (!shadowFresh_ || frame_ % 2 == 0)) DrawShadowMap(*camera);
      shadowFresh_ = shadows_;
    }
    // The scene goes to the multisampled target on high quality, where the context has one.
    multisampled_ = high && !softwareRasterizer_ && multisampleAllowed_ && msaa_.Prepare(window_.drawableWidth(), window_.drawableHeight(), kMultisamples);
    if (multisampled_) {
      msaa_.Bind();
    } else {
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    window_.UseGameArea();
    const Color sky = camera ? camera->backgroundColor : lights_.fogColor;
    glClearColor(sky.x, sky.y, sky.z, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!scene) {
      FinishScene();
      ApplyBrightness();
      return;
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // the world is left-handed: outward faces wind clockwise on screen
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    DrawMeshes();
    // After the meshes, at the far plane: only the pixels nothing covers are shaded as sky.
    if (camera->skyColor.w > 0) DrawSky(*camera);
    glDisable(GL_CULL_FACE);
    DrawBlobs(high);
    DrawLines();
    DrawParticles();
    EvictUnused();
    FinishScene();
    ApplyBrightness();
  }

  void SetVerticalSync(bool on) override {
    Renderer::SetVerticalSync(on);
    window_.SetVerticalSync(on);
  }

  void DrawGui(World& world) override {
    auto* pass = world.Service<GuiPass>();
    if (!pass || pass->commands().empty()) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(guiProgram_);
    glUniform2f(glGetUniformLocation(guiProgram_, "uScreen"), float(width_), float(height_));
    const GLint rect = glGetUniformLocation(guiProgram_, "uRect");
    const GLint pixels = glGetUniformLocation(guiProgram_, "uPixels");
    glBindVertexArray(quadVao_);
    // Drawn in the order of the commands with no depth test, so a later rectangle covers an
    // earlier one.
    for (const auto& c : pass->commands()) {
      if (c.rect.width == 0 || c.rect.height == 0) continue;
      glUniform4f(rect, c.rect.x, c.rect.y, c.rect.width, c.rect.height);
      glUniform4fv(pixels, 4, &c.pixels[0].x);
      glDrawArrays(GL_TRIANGLES, 0, 6);
      ++stats_.drawCalls;
      ++stats_.guiRects;
    }
    glBindVertexArray(0);
  }

  // A frame of its own, without Render: it clears, lets paint draw and ends the frame itself,
  // writing any screenshot still waiting. The frame number and the stats stay as they were, except
  // for what paint changes.
  void PresentTakeover(World& world, Color background, const std::function<void()>& paint) override {
    width_ = window_.width();
    height_ = window_.height();
    window_.UseGameArea();
    glClearColor(background.x, background.y, background.z, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (paint) paint();
    EndFrame(world);
  }

  void EndFrame(World&) override {
    if (!screenshotPath_.empty()) {
      // Read before Present, since the back buffer's contents are undefined once it has been
      // swapped.
      WriteScreenshot(screenshotPath_);
      screenshotPath_.clear();
    }
    window_.Present();
  }

 private:
  // Resolves the multisampled scene into the window and sets its game area up again for the
  // GUI (without the clear of the letterbox bars, which the resolve brought along).
  void FinishScene() {
    if (!multisampled_) return;
    msaa_.ResolveToScreen();
    const Window::Area a = window_.area();
    const int dw = window_.drawableWidth(), dh = window_.drawableHeight();
    const int bottom = dh - a.top - a.height;
    glViewport(a.left, bottom, a.width, a.height);
    if (a.width != dw || a.height != dh) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(a.left, bottom, a.width, a.height);
    }
  }

  // The brightness setting as one blend over the finished scene, before the GUI: brighter adds
  // a share of each pixel to itself (dst × (1 + s)), darker scales it (dst × s). No extra
  // target and the same on GL 3.3 and ES 3.0; at 1 nothing is drawn.
  void ApplyBrightness() {
    const float b = brightness();
    if (b == 1.0f) return;
    const float s = b > 1 ? b - 1 : b;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    if (b > 1) {
      glBlendFuncSeparate(GL_DST_COLOR, GL_ONE, GL_ZERO, GL_ONE);
    } else {
      glBlendFuncSeparate(GL_ZERO, GL_SRC_COLOR, GL_ZERO, GL_ONE);
    }
    glUseProgram(guiProgram_);
    glUniform2f(glGetUniformLocation(guiProgram_, "uScreen"), float(width_), float(height_));
    glUniform4f(glGetUniformLocation(guiProgram_, "uRect"), 0, 0, float(width_), float(height_));
    const Vec4 shade[4] = {Vec4(s, s, s, 1), Vec4(s, s, s, 1), Vec4(s, s, s, 1), Vec4(s, s, s, 1)};
    glUniform4fv(glGetUniformLocation(guiProgram_, "uPixels"), 4, &shade[0].x);
    glBindVertexArray(quadVao_);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glBindVertexArray(0);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    ++stats_.drawCalls;
  }

  void SetSceneUniforms(GLuint program) {
    glUseProgram(program);
    glUniformMatrix4fv(glGetUniformLocation(program, "uViewProjection"), 1, GL_FALSE, &viewProjection_[0][0]);
    glUniform3fv(glGetUniformLocation(program, "uFogColor"), 1, &lights_.fogColor.x);
    glUniform1f(glGetUniformLocation(program, "uFogStart"), lights_.fogStart);
    glUniform1f(glGetUniformLocation(program, "uFogEnd"), lights_.fogEnd);
    glUniform3fv(glGetUniformLocation(program, "uCameraPosition"), 1, &list_.cameraPosition.x);
  }

  // The materials' noise, made here at load: repeats, mipmapped so far snow does not shimmer
  // (the nearest level, filtered: a software rasterizer pays for each level it blends).
  void CreateNoiseTexture() {
    const std::vector<uint8_t> pixels = MakeMaterialNoise(kNoiseSize, kNoiseSeed);
    glGenTextures(1, &noiseTexture_);
    glBindTexture(GL_TEXTURE_2D, noiseTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kNoiseSize, kNoiseSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D, 0);
  }

  // The frame's flashes and flames nearest to the eye (those whose light could reach what is
  // seen before the fog takes it), at most kMaxPointLights. High quality only: low quality's
  // program leaves point lights out.
  void SetPointLights(GLuint p) {
    const Vec3 eye = list_.cameraPosition;
    nearLights_.clear();
    for (const EffectLight& l : list_.lights) {
      if (glm::length(l.position - eye) - l.radius < lights_.fogEnd) nearLights_.push_back(&l);
    }
    const auto nearer = [eye](const EffectLight* a, const EffectLight* b) {
      return glm::length(a->position - eye) - a->radius < glm::length(b->position - eye) - b->radius;
    };
    const size_t n = std::min(nearLights_.size(), kMaxPointLights);
    std::partial_sort(nearLights_.begin(), nearLights_.begin() + long(n), nearLights_.end(), nearer);
    float positions[4 * kMaxPointLights] = {}, colors[4 * kMaxPointLights] = {};
    for (size_t i = 0; i < n; ++i) {
      const EffectLight& l = *nearLights_[i];
      const float pos[4] = {l.position.x, l.position.y, l.position.z, l.radius};
      const float col[4] = {l.color.x, l.color.y, l.color.z, 1};
      std::copy(pos, pos + 4, positions + 4 * i);
      std::copy(col, col + 4, colors + 4 * i);
    }
    glUniform4fv(glGetUniformLocation(p, "uLightPosition"), GLsizei(kMaxPointLights), positions);
    glUniform4fv(glGetUniformLocation(p, "uLightColor"), GLsizei(kMaxPointLights), colors);
    glUniform1i(glGetUniformLocation(p, "uLightCount"), GLint(n));
    stats_.pointLights = int(n);
  }

  // Behind everything: at the far plane, drawn where the depth test finds nothing nearer, and
  // writing no depth.
  void DrawSky(const Camera& camera) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(skyProgram_);
    const Mat4 inverse = glm::inverse(viewProjection_);
    const Vec3 sun = SafeNormalize(lights_.sunDirection);
    glUniformMatrix4fv(glGetUniformLocation(skyProgram_, "uInverseViewProjection"), 1, GL_FALSE, &inverse[0][0]);
    glUniform3fv(glGetUniformLocation(skyProgram_, "uCameraPosition"), 1, &list_.cameraPosition.x);
    glUniform3fv(glGetUniformLocation(skyProgram_, "uHorizonColor"), 1, &camera.backgroundColor.x);
    glUniform3fv(glGetUniformLocation(skyProgram_, "uZenithColor"), 1, &camera.skyColor.x);
    glUniform3fv(glGetUniformLocation(skyProgram_, "uSunTravel"), 1, &sun.x);
    glUniform3fv(glGetUniformLocation(skyProgram_, "uSunColor"), 1, &lights_.sunColor.x);
    glBindVertexArray(quadVao_);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glBindVertexArray(0);
    ++stats_.drawCalls;
    glDepthMask(GL_TRUE);
    glEnable(GL_BLEND);
  }

  GpuMesh& MeshFor(const MeshBatch& b) {
    if (b.custom) {
      GpuMesh& m = custom_[b.custom->meshKey()];
      if (m.version != b.custom->meshVersion() || !m.vao) {
        m.Upload(BuildCustomMesh(b.custom->vertices, b.custom->indices));
        m.version = b.custom->meshVersion();
      }
      m.lastUsedFrame = frame_;
      return m;
    }
    // Each batch has its own buffers (its instances stay uploaded for the shadow and the scene
    // pass), so batches of one shape with different patterns keep a copy of the shape each.
    GpuMesh& m = meshes_[b.key];
    if (!m.vao) m.Upload(ProceduralMesh(b.mesh));
    return m;
  }

  // Every batch's instances go to its buffer once a frame, for the shadow and the scene pass.
  void UploadInstances() {
    for (const MeshBatch& b : list_.batches) {
      if (b.instances.empty()) continue;
      GpuMesh& m = MeshFor(b);
      if (m.indexCount == 0) continue;
      scratch_.clear();
      for (const MeshInstance& inst : b.instances) {
        const float* mp = &inst.model[0][0];
        scratch_.insert(scratch_.end(), mp, mp + 16);
        scratch_.insert(scratch_.end(), {inst.color.x, inst.color.y, inst.color.z, inst.color.w});
        scratch_.insert(scratch_.end(), {inst.emission.x, inst.emission.y, inst.emission.z, inst.emission.w});
        scratch_.push_back(inst.textureScale);
        scratch_.insert(scratch_.end(), {inst.rim.x, inst.rim.y, inst.rim.z, inst.rim.w});
        scratch_.push_back(inst.held);
      }
      glBindBuffer(GL_ARRAY_BUFFER, m.instances);
      glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(scratch_.size() * sizeof(float)), scratch_.data(), GL_STREAM_DRAW);
    }
  }

  // The sun's view of what the camera sees, depth only: one side of each closed mesh (half the
  // work of both), and a slope offset that keeps lit faces from shadowing themselves.
  void DrawShadowMap(const Camera& camera) {
    const ShadowFit fit = FitShadowMap(glm::inverse(viewProjection_), camera.nearClip, camera.farClip,
                                       kShadowDistance, lights_.sunDirection, shadowMap_.size());
    shadowMatrix_ = fit.textureMatrix;
    shadowMap_.Begin();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.5f, 8.0f);
    glUseProgram(shadowProgram_);
    glUniformMatrix4fv(glGetUniformLocation(shadowProgram_, "uLightViewProjection"), 1, GL_FALSE,
                       &fit.lightViewProjection[0][0]);
    for (const MeshBatch& b : list_.batches) {
      // The ground plane only receives: nothing lies under it to shadow.
      if (b.instances.empty() || b.mesh == "plane") continue;
      GpuMesh& m = MeshFor(b);
      if (m.indexCount == 0) continue;
      glBindVertexArray(m.vao);
      glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(b.instances.size()));
      ++stats_.drawCalls;
      stats_.shadowCasters += int(b.instances.size() - b.held);  // what is held casts nothing
    }
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
  }

  void DrawMeshes() {
    const GLuint p = shadows_ ? shadowedMeshProgram_ : meshProgram_;
    SetSceneUniforms(p);
    const Vec3 sun = SafeNormalize(lights_.sunDirection);
    glUniform3fv(glGetUniformLocation(p, "uSunDirection"), 1, &sun.x);
    glUniform3fv(glGetUniformLocation(p, "uSunColor"), 1, &lights_.sunColor.x);
    glUniform3fv(glGetUniformLocation(p, "uAmbientColor"), 1, &lights_.ambientColor.x);
    glUniform1i(glGetUniformLocation(p, "uShadows"), shadows_ ? 1 : 0);
    glUniformMatrix4fv(glGetUniformLocation(p, "uShadowMatrix"), 1, GL_FALSE, &shadowMatrix_[0][0]);
    glUniform1f(glGetUniformLocation(p, "uShadowTexel"), shadowMap_.size() > 0 ? 1.0f / float(shadowMap_.size()) : 0.0f);
    if (shadows_) SetPointLights(p);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap_.texture());
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, noiseTexture_);
    glActiveTexture(GL_TEXTURE0);
    const Mat4 held = list_.heldProjection * list_.view;
    glUniformMatrix4fv(glGetUniformLocation(p, "uHeldViewProjection"), 1, GL_FALSE, &held[0][0]);
    const GLint pattern = glGetUniformLocation(p, "uPattern");
    // The batches that hold the gun first (its instances lead them), so the depth test spares
    // the scene's pixels behind it.
    for (const bool holding : {true, false}) {
      for (const MeshBatch& b : list_.batches) {
        if (b.instances.empty() || (b.held > 0) != holding) continue;
        GpuMesh& m = MeshFor(b);
        if (m.indexCount == 0) continue;
        glUniform1i(pattern, PatternOf(b.texture));
        glBindVertexArray(m.vao);
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(b.instances.size()));
        ++stats_.drawCalls;
        ++stats_.meshBatches;
        stats_.instances += int(b.instances.size());
        stats_.triangles += long(m.indexCount / 3) * long(b.instances.size());
      }
    }
    glBindVertexArray(0);
  }

  // Lines use the default corner, the middle of the 0 to 1 range that particles span.
  void PushFlat(Vec3 p, Color c, Vec2 corner = Vec2(0.5f)) {
    scratch_.insert(scratch_.end(), {p.x, p.y, p.z, c.x, c.y, c.z, c.w, corner.x, corner.y});
  }

  void DrawFlat(GLsizei vertexCount) {
    glBindVertexArray(flatVao_);
    glBindBuffer(GL_ARRAY_BUFFER, flatVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(scratch_.size() * sizeof(float)), scratch_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, vertexCount);
    glBindVertexArray(0);
    ++stats_.drawCalls;
    stats_.triangles += vertexCount / 3;
  }

  // Soft dark discs on the ground under small standing things: their shadow on low quality, a
  // fainter contact darkening at their foot under the shadow map's sharper shadow on high.
  void DrawBlobs(bool high) {
    if (list_.blobs.empty()) return;
    SetSceneUniforms(flatProgram_);
    glUniform1i(glGetUniformLocation(flatProgram_, "uRound"), 2);
    const Color shade(0.05f, 0.07f, 0.12f, high ? 0.30f : 0.55f);
    const float reach = high ? 1.2f : 1.6f;
    scratch_.clear();
    for (const BlobDraw& blob : list_.blobs) {
      // A hand's breadth up: what stands on the snow often sinks into it a little.
      const Vec3 c = blob.position + Vec3(0, 0.1f, 0);
      const float r = blob.radius * reach;
      const Vec3 a = c + Vec3(-r, 0, -r), b = c + Vec3(r, 0, -r), d = c + Vec3(r, 0, r), e = c + Vec3(-r, 0, r);
      PushFlat(a, shade, {0, 0});
      PushFlat(b, shade, {1, 0});
      PushFlat(d, shade, {1, 1});
      PushFlat(a, shade, {0, 0});
      PushFlat(d, shade, {1, 1});
      PushFlat(e, shade, {0, 1});
    }
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    DrawFlat(GLsizei(scratch_.size() / kFlatFloats));
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    stats_.blobs = int(list_.blobs.size());
  }

  void DrawLines() {
    if (list_.lines.empty()) return;
    SetSceneUniforms(flatProgram_);
    glUniform1i(glGetUniformLocation(flatProgram_, "uRound"), 0);
    scratch_.clear();
    // All beams in one draw; each segment a band of `width` turned towards the camera.
    for (const LineDraw& l : list_.lines) {
      // Written as i + 1 < size so that an empty list of points does not wrap below zero. Three
      // points give two segments, 12 vertices, 108 floats.
      for (size_t i = 0; i + 1 < l.points.size(); ++i) {
        const Vec3 a = l.points[i], b = l.points[i + 1];
        // At right angles to both the segment and the direction from its middle to the camera; a
        // width of 0.2 moves each edge 0.1 to its side.
        const Vec3 side = SafeNormalize(glm::cross(b - a, list_.cameraPosition - (a + b) * 0.5f)) * (l.width * 0.5f);
        for (Vec3 p : {a - side, a + side, b + side, a - side, b + side, b - side}) PushFlat(p, l.color);
      }
    }
    DrawFlat(GLsizei(scratch_.size() / kFlatFloats));
    stats_.lines = int(list_.lines.size());
  }

  // Smoke, snow, paper and ice first, blended from the farthest to the nearest; then what gives
  // light, each particle a streak along its flight with a white-hot core, half added to what
  // lies behind and half over it, so a spark outshines the sky and a flame still reads orange
  // in front of white snow.
  void DrawParticles() {
    if (list_.particles.empty() && list_.glowing.empty()) return;
    SetSceneUniforms(flatProgram_);
    const GLint shape = glGetUniformLocation(flatProgram_, "uRound");
    glDepthMask(GL_FALSE);  // soft particles overlap without cutting each other
    if (!list_.particles.empty()) {
      const Vec3 eye = list_.cameraPosition;
      std::sort(list_.particles.begin(), list_.particles.end(), [eye](const ParticleDraw& a, const ParticleDraw& b) {
        return glm::dot(a.position - eye, a.position - eye) > glm::dot(b.position - eye, b.position - eye);
      });
      glUniform1i(shape, 1);
      DrawBlendedParticles();
    }
    if (!list_.glowing.empty()) {
      glUniform1i(shape, 3);
      glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      DrawGlowingParticles();
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    glDepthMask(GL_TRUE);
    stats_.particles = int(list_.particles.size() + list_.glowing.size());
  }

  void DrawGlowingParticles() {
    constexpr float kStreakSeconds = 0.05f;  // a streak is where the spark was this long ago
    scratch_.clear();
    for (const ParticleDraw& p : list_.glowing) {
      const Vec3 towards = SafeNormalize(p.position - list_.cameraPosition);
      const Vec3 across = p.velocity - towards * glm::dot(p.velocity, towards);  // flight as seen
      const float speed = glm::length(across);
      const Vec3 axis = speed > 1e-4f ? across / speed : Vec3(0, 1, 0);
      const Vec3 side = SafeNormalize(glm::cross(axis, towards)) * (p.size * 0.5f);
      const Vec3 head = p.position + axis * (p.size * 0.5f);
      const Vec3 tail = p.position - axis * std::max(p.size * 0.5f, speed * kStreakSeconds);
      PushFlat(tail - side, p.color, {0, 0});
      PushFlat(tail + side, p.color, {1, 0});
      PushFlat(head + side, p.color, {1, 1});
      PushFlat(tail - side, p.color, {0, 0});
      PushFlat(head + side, p.color, {1, 1});
      PushFlat(head - side, p.color, {0, 1});
    }
    DrawFlat(GLsizei(scratch_.size() / kFlatFloats));
  }

  void DrawBlendedParticles() {
    const Mat4 inv = glm::inverse(list_.view);
    const Vec3 right = Vec3(inv[0]), up = Vec3(inv[1]);
    scratch_.clear();
    for (const ParticleDraw& p : list_.particles) {
      const Vec3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
      const Vec3 c = p.position;
      PushFlat(c - r - u, p.color, {0, 0});
      PushFlat(c + r - u, p.color, {1, 0});
      PushFlat(c + r + u, p.color, {1, 1});
      PushFlat(c - r - u, p.color, {0, 0});
      PushFlat(c + r + u, p.color, {1, 1});
      PushFlat(c - r + u, p.color, {0, 1});
    }
    DrawFlat(GLsizei(scratch_.size() / kFlatFloats));
  }

  void EvictUnused() {
    // Level meshes of renderers that no longer draw are freed after a while.
    for (auto it = custom_.begin(); it != custom_.end();) {
      // A mesh last drawn in frame 10 stays through frame 130 and goes in frame 131. Erasing
      // returns the next entry, since the old iterator is no longer valid.
      if (frame_ - it->second.lastUsedFrame > 120) {
        it->second.Release();
        it = custom_.erase(it);
      } else {
        ++it;
      }
    }
  }

  void WriteScreenshot(const std::string& path) {
    // The whole window, letterbox bars included.
    const int w = window_.drawableWidth(), h = window_.drawableHeight();
    std::vector<unsigned char> pixels(size_t(w) * size_t(h) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom-up, PNG rows top-down.
    stbi_flip_vertically_on_write(1);
    // Blending also changes the alpha in the frame; full alpha keeps the PNG from coming out
    // partly see-through.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    if (!stbi_write_png(path.c_str(), w, h, 4, pixels.data(), w * 4)) {
      Log::Warning("cannot write the screenshot " + path);
    }
  }

  Window& window_;
  GLuint meshProgram_ = 0, shadowedMeshProgram_ = 0, flatProgram_ = 0, guiProgram_ = 0, skyProgram_ = 0, shadowProgram_ = 0;
  GlShadowMap shadowMap_;
  GLuint noiseTexture_ = 0;
  std::vector<const EffectLight*> nearLights_;
  GlMultisampleTarget msaa_;
  Mat4 shadowMatrix_{1};
  bool shadows_ = false, multisampled_ = false, softwareRasterizer_ = false, multisampleAllowed_ = true;
  bool shadowFresh_ = false;  // the map holds the last frame's shadows
  GLuint flatVao_ = 0, flatVbo_ = 0, quadVao_ = 0, quadVbo_ = 0;
  std::map<uint64_t, GpuMesh> meshes_;
  std::map<unsigned long, GpuMesh> custom_;
  DrawList list_;
  // Each pass that uses it clears and refills it and uploads before the next one starts; keeping
  // it between frames saves allocations.
  std::vector<float> scratch_;
  Mat4 viewProjection_{1};
  std::string screenshotPath_;
  long frame_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace

std::unique_ptr<Renderer> CreateGlRenderer(Window& window, std::string* error) {
  auto r = std::make_unique<GlRenderer>(window);
  // Returning null here destroys r, whose destructor frees the programs that did load; error holds
  // the reason.
  if (!r->Init(error)) return nullptr;
  return r;
}

}  // namespace engine
