#pragma once
#include <glm/glm.hpp>

#include <vector>

#include "engine/scene/Component.hpp"

namespace engine {

/// Marks ground that navigation agents may walk on. The ground is a rectangle of `size` metres
/// (x by z) centred on the object and turned with it, or, when `triangles` is not empty, those
/// triangles instead. The park is the plane y = 0: heights are flattened away.
///
/// The navmesh is baked from every enabled walkable at the first fixed step after the set of
/// walkables changes (in practice at scene load). Moving a walkable afterwards does not rebake;
/// disable and enable it, or call NavMesh::Bake.
class NavWalkable : public Behaviour {
public:
  /// Width (x) and depth (z) of the rectangle in the object's local units (scaled with it).
  glm::vec2 size{10.0f, 10.0f};
  /// Local-space points, three per triangle; replaces the rectangle when not empty.
  std::vector<glm::vec3> triangles;

  void OnEnable() override;
  void OnDisable() override;

  static void Fields(FieldList& f) {
    Behaviour::Fields(f);
    f("size", &NavWalkable::size)("triangles", &NavWalkable::triangles);
  }
};

}  // namespace engine
