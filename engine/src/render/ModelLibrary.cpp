/*
 * Builds the whole model collection once, on first use, and answers name lookups from that
 * constant catalogue. The family builders append to one list in a fixed order, and a second list
 * of distinct names is then derived from it. Both have static storage, so the pointers and spans
 * handed out stay valid while the program runs.
 */
#include "engine/render/ModelLibrary.hpp"

#include <algorithm>

#include "engine/core/Debug.hpp"
#include "render/models/ModelFamilies.hpp"

namespace engine {
namespace {

struct Catalogue {
  std::vector<Model> models;
  std::vector<std::string> names;
};

const Catalogue& Models() {
  static const Catalogue catalogue = [] {
    Catalogue built;
    models::AddPeople(built.models);
    models::AddPredators(built.models);
    models::AddHoofed(built.models);
    models::AddHeavyweights(built.models);
    models::AddSmallMammals(built.models);
    models::AddBirds(built.models);
    models::AddVehicles(built.models);
    models::AddBuildings(built.models);
    models::AddProps(built.models);
    models::AddNature(built.models);
    models::AddMarkers(built.models);
    for (const Model& model : built.models) {
      if (std::find(built.names.begin(), built.names.end(), model.name) != built.names.end()) {
        // The repeated model stays in the model list but not in the names. Find scans from the
        // front, so the earlier one is returned.
        Debug::LogError("model library: {} is built twice; the first one is kept", model.name);
        continue;
      }
      built.names.push_back(model.name);
    }
    return built;
  }();
  return catalogue;
}

}  // namespace

int Model::FindPart(std::string_view partName) const {
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (parts[i].name == partName) return static_cast<int>(i);
  }
  // Index 0 is a real part, so absence needs a negative value.
  return -1;
}

std::size_t Model::TriangleCount() const {
  std::size_t count = 0;
  for (const ModelPart& part : parts) count += part.mesh.indices.size() / 3;
  return count;
}

const Model* ModelLibrary::Find(std::string_view name) {
  for (const Model& model : Models().models) {
    if (model.name == name) return &model;
  }
  return nullptr;
}

std::span<const std::string> ModelLibrary::Names() { return Models().names; }

}  // namespace engine
