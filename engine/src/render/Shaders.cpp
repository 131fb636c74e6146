/*
 * Keeps the GLSL for the lit, shadow, unlit and UI passes and hands each pair out under a name.
 * The bodies carry no version line: ComposeShader adds it, so every body has to be valid in both
 * desktop GLSL 3.30 and ES 3.00. The three mesh vertex shaders share their instance inputs, and
 * the two coloured mesh fragment shaders share fog and display encoding, through macros joined in
 * as adjacent string literals. Attribute locations must match the vertex layouts set up on the C++
 * side.
 */
#include "render/Shaders.hpp"

namespace engine {
namespace {

// Per-instance attributes shared by every instanced mesh shader (see InstanceData).
#define INSTANCE_INPUTS                          \
  "layout(location = 3) in vec4 aModel0;\n"      \
  "layout(location = 4) in vec4 aModel1;\n"      \
  "layout(location = 5) in vec4 aModel2;\n"      \
  "layout(location = 6) in vec4 aModel3;\n"      \
  "layout(location = 7) in vec4 aTint;\n"

// Mesh and fog colours are linear; the default framebuffer is not sRGB, so encode by hand.
#define DISPLAY_AND_FOG                                                              \
  "uniform vec3 uFogColor;\n"                                                        \
  "uniform vec2 uFogRange;\n"                                                        \
  "uniform vec3 uCameraPos;\n"                                                       \
  "vec3 ApplyFog(vec3 color, vec3 worldPos) {\n"                                     \
  "  float f = clamp((distance(worldPos, uCameraPos) - uFogRange.x) * uFogRange.y, 0.0, 1.0);\n" \
  "  return mix(color, uFogColor, f * f * (3.0 - 2.0 * f));\n"                       \
  "}\n"                                                                              \
  "vec3 ToDisplay(vec3 linear) { return pow(clamp(linear, 0.0, 1.0), vec3(1.0 / 2.2)); }\n"

// Scaling x by 2 gives the cofactor matrix diag(1, 2, 2), which is the inverse transpose diag(0.5,
// 1, 1) times the determinant 2; normalize removes that factor. Mirroring x gives diag(1, -1, -1),
// which would turn an upward normal down, and the handedness of -1 turns it back. The normal
// offset is in world units and moves only the shadow lookup, not the drawn position.
const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
)" INSTANCE_INPUTS R"(
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform float uNormalOffset;

out vec3 vWorldPos;
out vec3 vNormal;
out vec4 vColor;
out vec4 vLightPos;

void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vec3 c0 = aModel0.xyz;
  vec3 c1 = aModel1.xyz;
  vec3 c2 = aModel2.xyz;
  // The cofactor matrix is the inverse transpose up to scale; the determinant's sign keeps
  // normals of mirrored parts pointing out.
  mat3 cofactor = mat3(cross(c1, c2), cross(c2, c0), cross(c0, c1));
  float handedness = dot(c0, cross(c1, c2)) < 0.0 ? -1.0 : 1.0;
  vec3 n = normalize(cofactor * aNormal) * handedness;
  vWorldPos = world.xyz;
  vNormal = n;
  vColor = aColor * aTint;
  // Sampling the shadow map a little off the surface keeps lit faces free of acne.
  vLightPos = uLightViewProj * vec4(world.xyz + n * uNormalOffset, 1.0);
  gl_Position = uViewProj * world;
}
)";

// Shadow lookups fade to fully lit near the map's border, so the end of its coverage shows no hard
// line: at p.x = 0.95 the border value is 0.9 and fade is 0.5. Depth is capped at 1 so that points
// beyond the light's far plane still compare, and the small bias counters self-shadowing. Shadow
// dims only the sun term, never the ambient one, which blends from ground to sky as the normal
// turns upwards. Fog is mixed in while colours are still linear, before ToDisplay. Alpha is
// written as 1.
const char* kLitFragment = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec4 vColor;
in vec4 vLightPos;

uniform vec3 uSunTowards;
uniform vec3 uSunLight;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform sampler2DShadow uShadowMap;
)" DISPLAY_AND_FOG R"(
layout(location = 0) out vec4 oColor;

// 4 x 4 taps of hardware-filtered comparisons: a soft edge about three texels wide.
float SunVisibility(vec4 lightPos) {
  vec3 p = lightPos.xyz / lightPos.w * 0.5 + 0.5;
  vec2 border = abs(p.xy * 2.0 - 1.0);
  float fade = smoothstep(0.8, 1.0, max(border.x, border.y));
  float depth = min(p.z, 1.0) - 0.0006;
  float lit = 0.0;
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      vec2 offset = (vec2(float(x), float(y)) - 1.5) * uShadowTexel;
      lit += texture(uShadowMap, vec3(p.xy + offset, depth));
    }
  }
  return mix(lit / 16.0, 1.0, fade);
}

void main() {
  vec3 n = normalize(vNormal);
  float sun = max(dot(n, uSunTowards), 0.0);
  float shadow = 1.0 - uShadowStrength * (1.0 - SunVisibility(vLightPos));
  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  vec3 color = vColor.rgb * (ambient + uSunLight * (sun * shadow));
  oColor = vec4(ToDisplay(ApplyFog(color, vWorldPos)), 1.0);
}
)";

// Depth is all this pass needs, so normals and colours are not declared. uLightViewProj must be
// the matrix the lit pass uses, or its depth comparisons would not match this map.
const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
)" INSTANCE_INPUTS R"(
uniform mat4 uLightViewProj;

void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  gl_Position = uLightViewProj * (model * vec4(aPosition, 1.0));
}
)";

// The body is empty because depth is written without any colour output. The stage still has to
// exist, since BuildProgram compiles both and ES requires a fragment shader to link.
const char* kShadowFragment = R"(
void main() {}
)";

// Location 1, the normal, is left out while colour stays at 2, so the same mesh layout serves this
// shader and the lit one.
const char* kUnlitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aColor;
)" INSTANCE_INPUTS R"(
uniform mat4 uViewProj;

out vec3 vWorldPos;
out vec4 vColor;

void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vWorldPos = world.xyz;
  vColor = aColor * aTint;
  gl_Position = uViewProj * world;
}
)";

// Alpha passes through without fog, leaving it available for blending. uFogRange holds the start
// distance and the reciprocal of the fade length: with (100, 0.01), a point 125 away has f = 0.25,
// which the smooth curve turns into about 0.16 of the fog colour.
const char* kUnlitFragment = R"(
in vec3 vWorldPos;
in vec4 vColor;
)" DISPLAY_AND_FOG R"(
layout(location = 0) out vec4 oColor;

void main() {
  oColor = vec4(ToDisplay(ApplyFog(vColor.rgb, vWorldPos)), vColor.a);
}
)";

// Positions are in pixels with y down, so y is negated for clip space: in an 800 x 600 viewport,
// pixel (200, 150) becomes (-0.5, 0.5). The flat outputs need no interpolation because a sprite's
// four vertices carry the same style values.
const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aClip;
layout(location = 4) in vec4 aLocal;
layout(location = 5) in vec4 aStyle;
layout(location = 6) in vec4 aOutlineColor;
layout(location = 7) in vec4 aShadowColor;
layout(location = 8) in vec4 aShadowParams;

uniform vec2 uViewport;

out vec2 vPixel;
out vec2 vUv;
out vec4 vColor;
out vec4 vLocal;
flat out vec4 vClip;
flat out vec4 vStyle;
flat out vec4 vOutlineColor;
flat out vec4 vShadowColor;
flat out vec4 vShadowParams;

void main() {
  vPixel = aPosition;
  vUv = aUv;
  vColor = aColor;
  vLocal = aLocal;
  vClip = aClip;
  vStyle = aStyle;
  vOutlineColor = aOutlineColor;
  vShadowColor = aShadowColor;
  vShadowParams = aShadowParams;
  vec2 ndc = aPosition / uViewport * 2.0 - 1.0;
  gl_Position = vec4(ndc.x, -ndc.y, 0.0, 1.0);
}
)";

// A mode below 0.5 draws the texture times the colour; otherwise the texture's alpha is a distance
// field that grows towards the inside. With edge 0.5, outline 0.1 and aa 0.02, the fill ramps up
// between 0.48 and 0.52 and the outline between 0.38 and 0.42. The floor on aa keeps the two
// smoothstep edges apart where the field is flat. Rounding works on the distance to the rounded
// rectangle: for half size (50, 20) and radius 8, the point (50, 0) has distance 0 and half its
// alpha, while the corner (50, 20) is about 3.3 outside and vanishes.
const char* kUiFragment = R"(
in vec2 vPixel;
in vec2 vUv;
in vec4 vColor;
in vec4 vLocal;
flat in vec4 vClip;
flat in vec4 vStyle;
flat in vec4 vOutlineColor;
flat in vec4 vShadowColor;
flat in vec4 vShadowParams;

uniform sampler2D uTexture;

layout(location = 0) out vec4 oColor;

// Straight-alpha "over": `top` drawn over `bottom`.
vec4 Over(vec4 top, vec4 bottom) {
  float a = top.a + bottom.a * (1.0 - top.a);
  vec3 rgb = top.rgb * top.a + bottom.rgb * bottom.a * (1.0 - top.a);
  return vec4(a > 0.0 ? rgb / a : vec3(0.0), a);
}

void main() {
  if (vPixel.x < vClip.x || vPixel.y < vClip.y || vPixel.x > vClip.z || vPixel.y > vClip.w) discard;

  // Sampled and differentiated outside any branch so derivatives stay defined.
  vec4 texel = texture(uTexture, vUv);
  float shadowField = texture(uTexture, vUv - vShadowParams.xy).a;
  float field = texel.a;
  float aa = max(fwidth(field) * 0.75, 1e-4);

  vec4 color;
  if (vStyle.x < 0.5) {
    color = texel * vColor;
  } else {
    float edge = vStyle.z;
    float outline = vStyle.w;
    float fill = smoothstep(edge - aa, edge + aa, field);
    vec4 glyph = vec4(vColor.rgb, vColor.a * fill);
    if (outline > 0.0) {
      float outer = smoothstep(edge - outline - aa, edge - outline + aa, field);
      glyph = Over(glyph, vec4(vOutlineColor.rgb, vOutlineColor.a * outer));
    }
    float soft = vShadowParams.z;
    float shadow = smoothstep(edge - outline - soft, edge - outline + soft, shadowField);
    color = Over(glyph, vec4(vShadowColor.rgb, vShadowColor.a * shadow));
  }

  float radius = vStyle.y;
  if (radius > 0.0) {
    vec2 q = abs(vLocal.xy) - (vLocal.zw - radius);
    float outside = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
    color.a *= clamp(0.5 - outside, 0.0, 1.0);
  }
  oColor = color;
}
)";

}  // namespace

// The pair is built on the first call and lives until the program ends, so the reference may be
// kept. The name is what BuildProgram prints in its error messages.
const ShaderSource& LitShader() {
  static const ShaderSource s{"lit", kLitVertex, kLitFragment};
  return s;
}

const ShaderSource& ShadowShader() {
  static const ShaderSource s{"shadow", kShadowVertex, kShadowFragment};
  return s;
}

const ShaderSource& UnlitShader() {
  static const ShaderSource s{"unlit", kUnlitVertex, kUnlitFragment};
  return s;
}

const ShaderSource& UiShader() {
  static const ShaderSource s{"ui", kUiVertex, kUiFragment};
  return s;
}

// The version directive has to come before any other code, so the header goes first and a body
// must not bring its own.
std::string ComposeShader(ShaderDialect dialect, const char* body) {
  // ES gives fragment shaders no default precision for float or sampler2DShadow, so without these
  // lines the lit shader would not compile there. Desktop GLSL needs none of them.
  const char* header = dialect == ShaderDialect::Glsl330
                           ? "#version 330 core\n"
                           : "#version 300 es\n"
                             "precision highp float;\n"
                             "precision highp int;\n"
                             "precision highp sampler2D;\n"
                             "precision highp sampler2DShadow;\n";
  return std::string(header) + body;
}

}  // namespace engine
