/*
 * Owns the GL objects and draws a finished FrameDraws in four passes: shadow depth, lit meshes,
 * blended meshes and lines, then UI. Init needs a current context and sets ready_, without which
 * uploads, Render and ReadPixels do nothing. Render first copies all instances into one buffer and
 * notes where each pass starts; the passes then walk their batches in that same order to find
 * their data. Meshes and textures are found by the position at which they were added. GL state
 * carries over between passes, so their order matters.
 */
#include "render/RendererGl.hpp"

#include "engine/core/Debug.hpp"

#include <cstddef>

namespace engine {
namespace {

// Locations 0 to 2 are per vertex; from here on, 3 to 6 hold the columns of the world matrix and 7
// the tint.
constexpr GLuint kInstanceLocation = 3;
constexpr int kMaxReportedErrors = 20;

// With a buffer bound, GL reads the pointer argument as a byte offset into it.
const void* ByteOffset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// Clearing runs no shader, so the clear colour is encoded for display here: linear 0.5 becomes
// about 0.73.
glm::vec3 ToDisplay(const glm::vec3& linear) {
  return glm::pow(glm::clamp(linear, 0.0f, 1.0f), glm::vec3(1.0f / 2.2f));
}

// Records the layout in the bound vertex array and ties it to the bound GL_ARRAY_BUFFER, so both
// must be bound before the call.
void VertexLayout() {
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), ByteOffset(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), ByteOffset(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), ByteOffset(offsetof(Vertex, color)));
}

}  // namespace

GlBackend::~GlBackend() { Shutdown(); }

bool GlBackend::Init() {
  if (!glfwGetCurrentContext()) {
    Debug::LogError("Renderer: no OpenGL context is current; open a Window first or run headless");
    return false;
  }
  const bool desktop = GlContextIsDesktop();
  const int version = GlContextVersion();
  // Versions are two digits in one number: 33 is 3.3, split again with / 10 and % 10 in the
  // message.
  if (version < (desktop ? 33 : 30)) {
    Debug::LogError("Renderer: OpenGL {}{}.{} is too old; needs 3.3 (or ES 3.0)",
                    desktop ? "" : "ES ", version / 10, version % 10);
    return false;
  }
  dialect_ = desktop ? ShaderDialect::Glsl330 : ShaderDialect::Essl300;

  // A zero program does not fail Init; the passes check for it and leave out their drawing.
  lit_ = BuildProgram(LitShader(), dialect_);
  shadow_ = BuildProgram(ShadowShader(), dialect_);
  unlit_ = BuildProgram(UnlitShader(), dialect_);
  ui_ = BuildProgram(UiShader(), dialect_);
  if (lit_) {
    auto& u = litUniforms_;
    // The lit locations are looked up once here and reused by LitPass in each frame.
    const auto at = [this](const char* name) { return glGetUniformLocation(lit_, name); };
    u.viewProj = at("uViewProj");
    u.lightViewProj = at("uLightViewProj");
    u.normalOffset = at("uNormalOffset");
    u.sunTowards = at("uSunTowards");
    u.sunLight = at("uSunLight");
    u.ambientSky = at("uAmbientSky");
    u.ambientGround = at("uAmbientGround");
    u.shadowStrength = at("uShadowStrength");
    u.shadowTexel = at("uShadowTexel");
    u.shadowMap = at("uShadowMap");
    // glUniform1i writes to the program in use, so the program is selected first. Unit 0 matches
    // the GL_TEXTURE0 that LitPass binds the shadow map to.
    glUseProgram(lit_);
    glUniform1i(u.shadowMap, 0);
  }
  if (ui_) {
    glUseProgram(ui_);
    glUniform1i(glGetUniformLocation(ui_, "uTexture"), 0);
  }
  glUseProgram(0);

  glGenTextures(1, &shadowMap_);
  glBindTexture(GL_TEXTURE_2D, shadowMap_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0,
               GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Sampling now returns the result of a depth comparison, not the depth: lit where the reference
  // is no farther than the stored value. With linear filtering, neighbouring results can blend,
  // which softens shadow edges.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
  // The framebuffer has depth alone, so GL is told there is no colour buffer to draw to or read
  // from.
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  // Losing shadows is not fatal: shadowFbo_ becomes 0, ShadowPass returns at once and LitPass
  // sends a shadow strength of 0.
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Debug::LogError("Renderer: the shadow map framebuffer is incomplete; drawing without shadows");
    glDeleteFramebuffers(1, &shadowFbo_);
    shadowFbo_ = 0;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);

  glGenBuffers(1, &instanceBuffer_);

  glGenVertexArrays(1, &lineVao_);
  glBindVertexArray(lineVao_);
  glGenBuffers(1, &lineVertices_);
  glBindBuffer(GL_ARRAY_BUFFER, lineVertices_);
  VertexLayout();
  glGenBuffers(1, &lineIndices_);
  // The element buffer binding is stored in the vertex array, so UnlitPass and UiPass get their
  // index buffer back just by binding the array. GL_ARRAY_BUFFER is not stored that way and has to
  // be bound again before an upload.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, lineIndices_);

  glGenVertexArrays(1, &uiVao_);
  glBindVertexArray(uiVao_);
  glGenBuffers(1, &uiVertices_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVertices_);
  const struct {
    GLint size;
    std::size_t offset;
  } uiAttributes[] = {
      {2, offsetof(UiVertex, position)},     {2, offsetof(UiVertex, uv)},
      {4, offsetof(UiVertex, color)},        {4, offsetof(UiVertex, clip)},
      {4, offsetof(UiVertex, local)},        {4, offsetof(UiVertex, style)},
      {4, offsetof(UiVertex, outlineColor)}, {4, offsetof(UiVertex, shadowColor)},
      {4, offsetof(UiVertex, shadowParams)},
  };
  // Locations follow the table's order, 0 for position up to 8 for shadowParams, so a new entry in
  // the middle would shift the later ones away from the shader's inputs.
  GLuint location = 0;
  for (const auto& a : uiAttributes) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, a.size, GL_FLOAT, GL_FALSE, sizeof(UiVertex), ByteOffset(a.offset));
    ++location;
  }
  glGenBuffers(1, &uiIndices_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIndices_);
  glBindVertexArray(0);

  // This white pixel must be the first texture. It takes slot 0, for sprites without a texture,
  // and makes a TextureHandle's id the direct index into textures_.
  const std::uint8_t white[4] = {255, 255, 255, 255};
  textures_.clear();
  // Set before the upload because AddTexture refuses to work while ready_ is false.
  ready_ = true;
  if (!AddTexture(1, 1, 4, white, false)) ready_ = false;
  if (desktop) glEnable(GL_MULTISAMPLE);
  CheckErrors("Init");
  return ready_;
}

// Runs twice in a normal teardown, from Renderer::Shutdown and then from the destructor; ready_ is
// false by then, so the second call does nothing.
void GlBackend::Shutdown() {
  // Without a current context the window already took every GL object with it.
  if (!ready_ || !glfwGetCurrentContext()) {
    ready_ = false;
    return;
  }
  for (auto& m : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vertices);
    glDeleteBuffers(1, &m.indices);
  }
  meshes_.clear();
  if (!textures_.empty()) glDeleteTextures(static_cast<GLsizei>(textures_.size()), textures_.data());
  textures_.clear();
  for (GLuint p : {lit_, shadow_, unlit_, ui_})
    if (p) glDeleteProgram(p);
  lit_ = shadow_ = unlit_ = ui_ = 0;
  glDeleteTextures(1, &shadowMap_);
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  const GLuint buffers[] = {instanceBuffer_, lineVertices_, lineIndices_, uiVertices_, uiIndices_};
  glDeleteBuffers(5, buffers);
  const GLuint arrays[] = {lineVao_, uiVao_};
  glDeleteVertexArrays(2, arrays);
  ready_ = false;
}

bool GlBackend::AddMesh(const MeshData& mesh) {
  if (!ready_) return false;
  Mesh m;
  glGenVertexArrays(1, &m.vao);
  glBindVertexArray(m.vao);
  glGenBuffers(1, &m.vertices);
  glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)),
               mesh.vertices.data(), GL_STATIC_DRAW);
  VertexLayout();
  glGenBuffers(1, &m.indices);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  // A divisor of 1 moves these attributes on once per instance, not per vertex. Their pointers are
  // left to DrawInstanced, since the data's place in the instance buffer changes with the batch.
  for (GLuint i = 0; i < 5; ++i) {
    glEnableVertexAttribArray(kInstanceLocation + i);
    glVertexAttribDivisor(kInstanceLocation + i, 1);
  }
  // Unbound so that a later element buffer binding cannot change this mesh's array.
  glBindVertexArray(0);
  m.indexCount = static_cast<GLsizei>(mesh.indices.size());
  // The position here has to equal the record's index in RendererState, which Renderer::UploadMesh
  // adds straight after this succeeds.
  meshes_.push_back(m);
  CheckErrors("UploadMesh");
  return true;
}

bool GlBackend::AddTexture(int width, int height, int channels, const std::uint8_t* pixels,
                           bool linear) {
  if (!ready_) return false;
  // Both tables are indexed by channels - 1; Renderer::UploadTexture lets through 1 to 4.
  static const GLenum internalFormats[] = {GL_R8, GL_RG8, GL_RGB8, GL_RGBA8};
  static const GLenum formats[] = {GL_RED, GL_RG, GL_RGB, GL_RGBA};
  // WebGL has no swizzles: there one and two channels are widened to RGBA before the upload.
  std::vector<std::uint8_t> widened;
  if (channels <= 2 && !kGlContextHasSwizzle) {
    widened.resize(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0, n = static_cast<std::size_t>(width) * height; i < n; ++i) {
      // A one-channel byte of 128 becomes (255, 255, 255, 128); a two-channel pair (200, 50)
      // becomes (200, 200, 200, 50).
      const std::uint8_t grey = channels == 1 ? 255 : pixels[i * 2];
      const std::uint8_t alpha = channels == 1 ? pixels[i] : pixels[i * 2 + 1];
      widened[i * 4] = widened[i * 4 + 1] = widened[i * 4 + 2] = grey;
      widened[i * 4 + 3] = alpha;
    }
    // The widened data lives in a vector declared outside this block, so it is still there for
    // glTexImage2D. Setting channels to 4 also skips the swizzle step below.
    pixels = widened.data();
    channels = 4;
  }
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Rows come tightly packed. Under GL's default alignment of 4, an RGB row 3 pixels wide would be
  // read as 12 bytes, not 9, and the image would skew.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormats[channels - 1]), width, height, 0,
               formats[channels - 1], GL_UNSIGNED_BYTE, pixels);
  const GLint filter = linear ? GL_LINEAR : GL_NEAREST;
  // No mipmaps are made, and GL's default minifying filter expects them; without this setting the
  // texture would be incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // One channel is coverage over white, two are grey and alpha; shaders always read RGBA.
  if (channels <= 2) {
    const GLint grey = channels == 1 ? GL_ONE : GL_RED;
    const GLint alpha = channels == 1 ? GL_RED : GL_GREEN;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, grey);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, grey);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, grey);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, alpha);
  }
  textures_.push_back(texture);
  CheckErrors("UploadTexture");
  return true;
}

void GlBackend::Render(const FrameDraws& frame) {
  const glm::ivec2 viewport = frame.params.viewportSize;
  // A window without area, as when minimised, has nothing to draw into.
  if (!ready_ || viewport.x <= 0 || viewport.y <= 0) return;
  // Comes before the passes, which read the start offsets it stores.
  UploadInstances(frame);
  ShadowPass(frame);
  CheckErrors("shadow pass");
  LitPass(frame);
  CheckErrors("lit pass");
  UnlitPass(frame);
  CheckErrors("unlit pass");
  UiPass(frame);
  CheckErrors("UI pass");
  glBindVertexArray(0);
}

// Packs the instances of three passes end to end. With 2 shadow and 3 lit instances, the lit run
// starts 2 instance sizes in and the unlit run 5. With none at all it returns early and leaves the
// old offsets, which no batch then reads.
void GlBackend::UploadInstances(const FrameDraws& frame) {
  std::size_t count = 0;
  for (const auto* pass : {&frame.shadow, &frame.lit, &frame.unlit})
    for (const auto& b : *pass) count += b.count;
  if (count == 0) return;
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // Asking for new storage with no data lets the driver hand out fresh memory and not wait until
  // the GPU is done with the last frame's.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(InstanceData)), nullptr,
               GL_STREAM_DRAW);
  std::size_t offset = 0;
  std::size_t* starts[] = {&shadowOffset_, &litOffset_, &unlitOffset_};
  int pass = 0;
  for (const auto* batches : {&frame.shadow, &frame.lit, &frame.unlit}) {
    *starts[pass++] = offset;
    for (const auto& b : *batches) {
      const std::size_t bytes = b.count * sizeof(InstanceData);
      glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes),
                      b.instances);
      offset += bytes;
    }
  }
}

// Expects the batches in the order UploadInstances wrote them, since it finds each run by adding
// up the sizes of those before it.
void GlBackend::DrawInstanced(const std::vector<InstanceBatch>& batches, std::size_t firstOffset) {
  std::size_t offset = firstOffset;
  for (const auto& b : batches) {
    const Mesh& m = meshes_[b.mesh];
    glBindVertexArray(m.vao);
    // glVertexAttribPointer takes its source from the buffer bound now, and binding the vertex
    // array does not bring that back.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // GL 3.3 has no base instance, so the instance attributes are pointed at this batch's run.
    for (GLuint column = 0; column < 4; ++column) {
      // A mat4 attribute takes four vec4 locations in a row. The columns are read from the start
      // of InstanceData, so the matrix must stay its first member.
      glVertexAttribPointer(kInstanceLocation + column, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                            ByteOffset(offset + column * sizeof(glm::vec4)));
    }
    glVertexAttribPointer(kInstanceLocation + 4, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          ByteOffset(offset + offsetof(InstanceData, tint)));
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(b.count));
    offset += b.count * sizeof(InstanceData);
  }
}

void GlBackend::ShadowPass(const FrameDraws& frame) {
  if (!shadowFbo_ || !shadow_) return;
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, kShadowMapSize, kShadowMapSize);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // The depth mask also governs glClear, so it has to be on before the clear or old depths would
  // remain.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  // Both sides of a triangle are drawn, so open or thin meshes cast a shadow whichever way they
  // face.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depths a little away from the light, more so on steep surfaces, to keep
  // surfaces from shadowing themselves.
  glPolygonOffset(1.5f, 3.0f);
  glUseProgram(shadow_);
  glUniformMatrix4fv(glGetUniformLocation(shadow_, "uLightViewProj"), 1, GL_FALSE,
                     &frame.lightViewProjection[0][0]);
  DrawInstanced(frame.shadow, shadowOffset_);
  glDisable(GL_POLYGON_OFFSET_FILL);
  // Back to the window's framebuffer; LitPass sets the viewport to match.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// The program must already be in use, as glUniform writes to the current one.
void GlBackend::SetFog(GLuint program, const FrameParams& p) {
  const float range = p.fogEnd - p.fogStart;
  glUniform3fv(glGetUniformLocation(program, "uFogColor"), 1, &p.fogColor[0]);
  // Sends the start and the inverse of the range: fog from 40 to 120 gives 1 / 80 = 0.0125. An
  // empty or reversed range sends 0, which avoids a division by zero.
  glUniform2f(glGetUniformLocation(program, "uFogRange"), p.fogStart, range > 0.0f ? 1.0f / range : 0.0f);
  glUniform3fv(glGetUniformLocation(program, "uCameraPos"), 1, &p.cameraPosition[0]);
}

void GlBackend::LitPass(const FrameDraws& frame) {
  const FrameParams& p = frame.params;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // The shadow pass left the viewport at the shadow map's size.
  glViewport(0, 0, p.viewportSize.x, p.viewportSize.y);
  const glm::vec3 clear = ToDisplay(p.clearColor);
  glClearColor(clear.r, clear.g, clear.b, 1.0f);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  // Tested after the clear, so without a lit program the later passes still get a clean background
  // and depth buffer.
  if (!lit_) return;
  const auto& u = litUniforms_;
  const bool shadows = shadowFbo_ && shadow_;
  const glm::vec3 sunLight = p.sunColor * p.sunIntensity;
  glUseProgram(lit_);
  glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, &frame.viewProjection[0][0]);
  glUniformMatrix4fv(u.lightViewProj, 1, GL_FALSE, &frame.lightViewProjection[0][0]);
  // One and a half shadow texels in world units, so the offset grows with the area a texel covers.
  glUniform1f(u.normalOffset, frame.shadowTexelMetres * 1.5f);
  glUniform3fv(u.sunTowards, 1, &frame.sunTowards[0]);
  glUniform3fv(u.sunLight, 1, &sunLight[0]);
  glUniform3fv(u.ambientSky, 1, &p.ambientSky[0]);
  glUniform3fv(u.ambientGround, 1, &p.ambientGround[0]);
  // With no shadow pass the map holds nothing useful, and a strength of 0 takes it out of the
  // lighting.
  glUniform1f(u.shadowStrength, shadows ? glm::clamp(p.shadowStrength, 0.0f, 1.0f) : 0.0f);
  glUniform1f(u.shadowTexel, 1.0f / static_cast<float>(kShadowMapSize));
  SetFog(lit_, p);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shadowMap_);
  DrawInstanced(frame.lit, litOffset_);
}

void GlBackend::UnlitPass(const FrameDraws& frame) {
  if (!unlit_ || (frame.unlit.empty() && frame.lineIndices.empty())) return;
  glEnable(GL_BLEND);
  // Alpha uses factor GL_ONE so that coverage adds up properly: 0.5 over an empty target gives
  // 0.5, where GL_SRC_ALPHA would give 0.25.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // The depth test stays on from LitPass, so solid meshes still hide blended ones, but blended
  // ones do not block each other.
  glDepthMask(GL_FALSE);
  // Markers and lines lie on the ground; pull them towards the camera instead of fighting it.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1.0f, -4.0f);
  glUseProgram(unlit_);
  glUniformMatrix4fv(glGetUniformLocation(unlit_, "uViewProj"), 1, GL_FALSE, &frame.viewProjection[0][0]);
  SetFog(unlit_, frame.params);

  if (!frame.lineIndices.empty()) {
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVertices_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame.lineVertices.size() * sizeof(Vertex)),
                 frame.lineVertices.data(), GL_STREAM_DRAW);
    // Goes to the line index buffer, through the element binding held by lineVao_.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(frame.lineIndices.size() * sizeof(std::uint32_t)),
                 frame.lineIndices.data(), GL_STREAM_DRAW);
    // Lines are already in world space: identity model matrix and white tint as constants.
    for (GLuint column = 0; column < 4; ++column) {
      // lineVao_ has no arrays enabled at the instance locations, so GL uses these constant values
      // for every vertex.
      glm::vec4 c(0.0f);
      c[static_cast<int>(column)] = 1.0f;
      glVertexAttrib4fv(kInstanceLocation + column, &c[0]);
    }
    glVertexAttrib4f(kInstanceLocation + 4, 1.0f, 1.0f, 1.0f, 1.0f);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(frame.lineIndices.size()), GL_UNSIGNED_INT, nullptr);
  }
  // Drawn after the lines, so blended meshes paint over them where the two overlap.
  DrawInstanced(frame.unlit, unlitOffset_);

  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void GlBackend::UiPass(const FrameDraws& frame) {
  if (!ui_ || frame.uiBatches.empty()) return;
  const std::size_t quads = frame.uiVertices.size() / 4;
  glBindVertexArray(uiVao_);
  // All quads share the same index pattern, so the buffer is rebuilt just when it is too small.
  // Capacity doubles from 256: 300 quads make it 512, and later frames up to that size reuse it.
  if (quads > uiIndexQuads_) {
    std::size_t capacity = uiIndexQuads_ ? uiIndexQuads_ : 256;
    while (capacity < quads) capacity *= 2;
    std::vector<std::uint32_t> indices;
    indices.reserve(capacity * 6);
    // Quad 1 gets 4, 5, 6, 4, 6, 7, the same split into triangles that the corner order of
    // DrawSprite expects.
    for (std::uint32_t q = 0; q < capacity; ++q)
      for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(q * 4 + i);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    uiIndexQuads_ = capacity;
  }
  glBindBuffer(GL_ARRAY_BUFFER, uiVertices_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame.uiVertices.size() * sizeof(UiVertex)),
               frame.uiVertices.data(), GL_STREAM_DRAW);

  // The UI ignores scene depth and covers it; among sprites, later ones paint over earlier ones.
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(ui_);
  glUniform2f(glGetUniformLocation(ui_, "uViewport"), static_cast<float>(frame.params.viewportSize.x),
              static_cast<float>(frame.params.viewportSize.y));
  glActiveTexture(GL_TEXTURE0);
  for (const auto& b : frame.uiBatches) {
    // The id is used unchecked because DrawSprite has already dropped unknown ones.
    glBindTexture(GL_TEXTURE_2D, textures_[b.texture.id]);
    // Six indices of four bytes per sprite: a batch that starts at sprite 3 begins at byte 72.
    glDrawElements(GL_TRIANGLES, b.spriteCount * 6, GL_UNSIGNED_INT,
                   ByteOffset(static_cast<std::size_t>(b.firstSprite) * 6 * sizeof(std::uint32_t)));
  }
  glDisable(GL_BLEND);
  // Leaves depth testing on again for whatever draws next.
  glEnable(GL_DEPTH_TEST);
}

// Reads the back buffer, so it belongs after Render and before the buffers are swapped, when their
// contents become undefined. Rows come bottom first, as GL's origin is the lower left corner.
bool GlBackend::ReadPixels(glm::ivec2 size, std::vector<std::uint8_t>& rgba) {
  if (!ready_ || size.x <= 0 || size.y <= 0) return false;
  // Clears errors left by earlier calls, so that the check below speaks for this read alone.
  while (glGetError() != GL_NO_ERROR) {
  }
  rgba.assign(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4, 0);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  const GLenum error = glGetError();
  if (error != GL_NO_ERROR) {
    Debug::LogError("Renderer: reading the frame back failed (GL error 0x{:x})", error);
    return false;
  }
  return true;
}

void GlBackend::CheckErrors(const char* where) {
#ifndef NDEBUG
  // Shared by all backends in the process, so the limit holds for the whole run.
  static int reportedErrors = 0;
  for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
    // Past the limit the loop still empties GL's error flags, just without logging, so they do not
    // turn up in a later check.
    if (reportedErrors >= kMaxReportedErrors) continue;
    Debug::LogError("Renderer: GL error 0x{:x} in {}", e, where);
    if (++reportedErrors == kMaxReportedErrors) Debug::LogError("Renderer: further GL errors are not reported");
  }
#else
  (void)where;
#endif
}

}  // namespace engine
