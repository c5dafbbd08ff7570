#pragma once
// The build-time generators (assetgen, soundgen) must write the same bytes
// on every run, and the build must have installed what they write.

#include <filesystem>
#include <set>
#include <string>
#include <vector>

// Runs `generator` twice, each time into a fresh folder, and checks with
// GoogleTest expectations that every file it writes under `folders` is not
// empty, came out the same both times and is what the runtime tree holds, and
// that the build declares exactly those files as the generator's outputs.
// Returns those files' paths relative to the folder, for the caller to hold
// against what the game opens.
std::set<std::string> checkGeneratorRepeatsItself(const std::filesystem::path& generator,
                                                  const std::vector<std::string>& folders);
