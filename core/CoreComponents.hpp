#pragma once

namespace menagerie {

/// Makes core's component types (and the publisher's below them) nameable in scene files and
/// binds the registry slots whose types live in core. Safe to call more than once.
void RegisterCoreComponents();

}  // namespace menagerie
