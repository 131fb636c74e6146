#pragma once
#include <cstddef>

namespace engine {

/// The JSON files the engine reads objects from.
///
/// An object is
///   { "name": "Wolf", "tag": "Animal", "active": true,
///     "transform": { "position": [x, y, z], "rotation": [x, y, z], "scale": [x, y, z] },
///     "components": [ { "type": "TypeName", "field": value, ... } ],
///     "children": [ ...objects... ] }
/// where every key but "name" may be left out (tag "Untagged", active, identity transform, no
/// components, no children). Rotation is in Euler degrees (see Transform::FromEuler). A component
/// names a type registered with ComponentRegistry; its other keys are that type's fields, read by
/// FieldTraits: numbers, strings, booleans, enums by name, vectors and colours as arrays, lists as
/// arrays, `{"ref": "Root/Child"}` for an object of the same file, `{"ref": "Root/Child",
/// "component": "Type"}` for one of its components, `{"template": "Animals/Wolf"}` for a template
/// of the resources folder, and scene-event bindings.
///
/// An object entry may instead place a template of the resources folder:
///   { "template": "UI/MenuGame", "name": "Hud", "tag": ..., "active": ..., "transform": {...} }
/// expands in place to a copy of the template tree (name, tag, activity and pose default to the
/// template root's). References of the same file may point into the copy by path ("Hud/Back").
///
/// A reference path starts with the name of one of the file's root objects and goes down by child
/// names; the first object with a matching name is taken at each step. A template file has one
/// root, so its paths start with the template's own name ("Wolf/Head").
///
/// A scene file (Src/Scenes/<Name>.json) is `{ "objects": [ ...root objects in hierarchy order... ] }`;
/// a template file (Src/Resources/<Path>.json) is a single object.
///
/// A file is refused as a whole, with one error naming the file, the JSON path and what was
/// expected, when it is malformed, nests too deeply, repeats a key, has a key the format does not
/// know, names an unknown component type or field, holds a value of the wrong kind, an unknown
/// enum name, a reference that names nothing, or a template that cannot be loaded.
namespace scene_file {

/// Deepest nesting of JSON arrays and objects read; deeper input is refused while parsing, so a
/// hostile file cannot exhaust the stack.
inline constexpr std::size_t kMaxJsonDepth = 192;
/// Deepest nesting of objects ("children" inside "children"), the root objects being level 1.
inline constexpr int kMaxObjectDepth = 64;
/// Longest chain of templates loading templates while a file is read.
inline constexpr int kMaxTemplateChain = 16;
/// Largest file read, in bytes.
inline constexpr std::size_t kMaxFileBytes = 16u << 20;

}  // namespace scene_file
}  // namespace engine
