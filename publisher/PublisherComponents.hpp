#pragma once

namespace menagerie {

/// Makes the publisher's component types nameable in scene files. Safe to call more than once.
void RegisterPublisherComponents();

}  // namespace menagerie
