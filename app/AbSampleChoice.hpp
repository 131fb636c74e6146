#pragma once
#include <string_view>

namespace menagerie {

class KLManager;

/// The command line's A/B sample: puts the installation into `name` for good when the
/// publisher's configuration lists that sample. Otherwise changes nothing, logs one error naming
/// the configuration file and the samples it lists, and returns false.
bool ChooseAbSample(KLManager& publisher, std::string_view name);

}  // namespace menagerie
