#pragma once
#include <filesystem>
#include <string_view>

namespace menagerie {

struct PublisherConfig;

/// True when the publisher configuration read from `file` lists the A/B sample `name`;
/// otherwise logs one error naming the file and the samples it lists.
bool IsListedAbSample(const PublisherConfig& config, const std::filesystem::path& file, std::string_view name);

}  // namespace menagerie
