#pragma once
#include "engine/render/MeshData.hpp"
#include "render/RendererState.hpp"
#include "render/Shaders.hpp"
#include "app/GlContext.hpp"

#include <cstdint>
#include <vector>

namespace engine {

/// Builds a program from `source`; 0 (after logging the compiler or linker log) when it fails.
GLuint BuildProgram(const ShaderSource& source, ShaderDialect dialect);

/// The OpenGL side of the renderer; every GL call of the renderer is made here, with the
/// context of the window current.
class GlBackend {
public:
  GlBackend() = default;
  ~GlBackend();
  GlBackend(const GlBackend&) = delete;
  GlBackend& operator=(const GlBackend&) = delete;

  bool Init();
  void Shutdown();
  /// Meshes and textures are numbered in the order they are added, like the renderer's records.
  bool AddMesh(const MeshData& mesh);
  bool AddTexture(int width, int height, int channels, const std::uint8_t* pixels, bool linear);
  void Render(const FrameDraws& frame);
  /// The back buffer as RGBA rows, bottom row first.
  bool ReadPixels(glm::ivec2 size, std::vector<std::uint8_t>& rgba);

private:
  struct Mesh {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei indexCount = 0;
  };
  struct LitUniforms {
    GLint viewProj = -1, lightViewProj = -1, normalOffset = -1, sunTowards = -1, sunLight = -1,
          ambientSky = -1, ambientGround = -1, shadowStrength = -1, shadowTexel = -1,
          shadowMap = -1, fogColor = -1, fogRange = -1, cameraPos = -1;
  };

  void UploadInstances(const FrameDraws& frame);
  void DrawInstanced(const std::vector<InstanceBatch>& batches, std::size_t firstOffset);
  void ShadowPass(const FrameDraws& frame);
  void LitPass(const FrameDraws& frame);
  void UnlitPass(const FrameDraws& frame);
  void UiPass(const FrameDraws& frame);
  void SetFog(GLuint program, const FrameParams& params);
  void CheckErrors(const char* where);

  bool ready_ = false;
  ShaderDialect dialect_ = ShaderDialect::Glsl330;
  GLuint lit_ = 0, shadow_ = 0, unlit_ = 0, ui_ = 0;
  LitUniforms litUniforms_;
  GLuint shadowMap_ = 0, shadowFbo_ = 0;
  GLuint instanceBuffer_ = 0;
  GLuint lineVao_ = 0, lineVertices_ = 0, lineIndices_ = 0;
  GLuint uiVao_ = 0, uiVertices_ = 0, uiIndices_ = 0;
  std::size_t uiIndexQuads_ = 0;
  std::vector<Mesh> meshes_;
  std::vector<GLuint> textures_;  // [0] is the white texture of the default handle
  std::size_t shadowOffset_ = 0, litOffset_ = 0, unlitOffset_ = 0;
};

}  // namespace engine
