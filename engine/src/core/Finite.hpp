#pragma once

#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// A NaN or an infinity from a bad scene file or a degenerate computation is refused where it
// would otherwise poison a mesh, a nav query or a body for good.
inline bool Finite(float v) { return std::isfinite(v); }
inline bool Finite(glm::vec2 v) { return Finite(v.x) && Finite(v.y); }
inline bool Finite(glm::vec3 v) { return Finite(v.x) && Finite(v.y) && Finite(v.z); }
inline bool Finite(glm::vec4 v) { return Finite(v.x) && Finite(v.y) && Finite(v.z) && Finite(v.w); }
inline bool Finite(glm::quat q) { return Finite(q.x) && Finite(q.y) && Finite(q.z) && Finite(q.w); }
inline bool Finite(const glm::mat4& m) { return Finite(m[0]) && Finite(m[1]) && Finite(m[2]) && Finite(m[3]); }

}  // namespace engine
