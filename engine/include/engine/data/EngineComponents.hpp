#pragma once

namespace engine {

/// Makes the engine's built-in component types nameable in scene files. Each engine area with
/// authored components provides one `void Register<Area>Components();` and adds a call to it in
/// this function's definition (engine/src/data/EngineComponents.cpp). Safe to call any number of
/// times; the scene and template loaders call it before reading a file.
void RegisterEngineComponents();

}  // namespace engine
