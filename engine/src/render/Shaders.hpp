#pragma once
#include <string>

namespace engine {

/// The shader bodies are shared by desktop GL 3.3 core and GL ES 3.00; only the header differs.
enum class ShaderDialect { Glsl330, Essl300 };

struct ShaderSource {
  const char* name;
  const char* vertex;
  const char* fragment;
};

/// Lit vertex-coloured meshes: sun with PCF shadows, hemispheric ambient, distance fog.
const ShaderSource& LitShader();
/// Depth only, for the shadow map.
const ShaderSource& ShadowShader();
/// Unlit blended meshes and ground lines, with fog.
const ShaderSource& UnlitShader();
/// UI sprites: images with rounded corners, SDF text with outline and shadow, clip rects.
const ShaderSource& UiShader();

/// `body` with the `#version` and precision lines of `dialect` in front.
std::string ComposeShader(ShaderDialect dialect, const char* body);

}  // namespace engine
