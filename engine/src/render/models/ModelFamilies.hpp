#pragma once
#include <vector>

#include "engine/render/ModelLibrary.hpp"

namespace engine::models {

// Each family appends its finished models; the library gathers them once.
void AddPeople(std::vector<Model>& out);    // the keeper, visitors and the pet
void AddPredators(std::vector<Model>& out);  // wolves, foxes and big cats
void AddHoofed(std::vector<Model>& out);     // deer, elk, zebra, giraffe
void AddHeavyweights(std::vector<Model>& out);  // bear, elephant, rhino
void AddSmallMammals(std::vector<Model>& out);  // red panda, sloth, otter
void AddBirds(std::vector<Model>& out);
void AddVehicles(std::vector<Model>& out);
void AddBuildings(std::vector<Model>& out);  // pen fences and gates, doors, signs, paths
void AddProps(std::vector<Model>& out);      // desks and cash
void AddNature(std::vector<Model>& out);
void AddMarkers(std::vector<Model>& out);

}  // namespace engine::models
