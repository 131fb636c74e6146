#pragma once
#include <string>
#include <string_view>

namespace engine {

class GameObject;

/// The cached template at a resources path, loading it on first use. Null when the path is
/// refused, the file is missing or refused; `error` then says why (file, JSON path, what was
/// expected) without logging, so that a file loading a template can report one error for both.
const GameObject* LoadResourceTemplate(std::string_view path, std::string& error);

}  // namespace engine
