#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

// Every file directly inside the given folders of `root`, by its path
// relative to root, with its bytes. Folders that are missing are skipped.
std::map<std::string, std::string> readFilesUnder(const std::filesystem::path& root,
                                                  const std::vector<std::string>& folders);
