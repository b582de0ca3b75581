#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace bake::images {

// The files under a folder with one of the extensions, sorted, so plans come out in one order.
std::vector<std::string> sourceFiles(const std::string& folder, const std::vector<std::string>& extensions);
// A JSON source; comments are allowed.
bool readJson(const std::string& file, nlohmann::json& out, std::string& error);
// A path as messages show it: from the art folder's parent ("art/images/lion.json") when it lies inside.
std::string shown(const std::string& path, const std::string& artDir);
// The path of `file` under `folder` with another extension ("a/b.json" -> "a/b.plist").
std::string outputName(const std::string& file, const std::string& folder, const std::string& extension);

}  // namespace bake::images
