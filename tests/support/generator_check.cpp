#include "support/generator_check.h"

#include "support/process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>

namespace fs = std::filesystem;

namespace {

// Every file directly inside the given folders of `root`, by its path relative to root.
std::map<std::string, std::string> readFilesUnder(const fs::path& root, const std::vector<std::string>& folders)
{
    std::map<std::string, std::string> files;
    for (const std::string& folder : folders) {
        if (!fs::is_directory(root / folder)) {
            continue;
        }
        for (const auto& entry : fs::directory_iterator(root / folder)) {
            std::ifstream in(entry.path(), std::ios::binary);
            files[fs::relative(entry.path(), root).string()] =
                std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    return files;
}

// The files the build declares as the generator's outputs, listed one a line
// in outputs.txt beside it: a file left off that list would not be made again
// when it goes missing from the runtime tree.
std::set<std::string> declaredOutputs(const fs::path& generator)
{
    std::set<std::string> declared;
    std::ifstream in(generator.parent_path() / "outputs.txt");
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) {
            declared.insert(line);
        }
    }
    return declared;
}

}  // namespace

std::set<std::string> checkGeneratorRepeatsItself(const fs::path& generator, const std::vector<std::string>& folders)
{
    const TempDir first;
    const TempDir second;
    const ProcessResult one = runProcess({generator.string(), first.path().string()}, ".", 60.0);
    const ProcessResult two = runProcess({generator.string(), second.path().string()}, ".", 60.0);
    EXPECT_EQ(one.exitStatus, 0) << one.output;
    EXPECT_EQ(two.exitStatus, 0) << two.output;

    const std::map<std::string, std::string> a = readFilesUnder(first.path(), folders);
    const std::map<std::string, std::string> b = readFilesUnder(second.path(), folders);
    const std::map<std::string, std::string> installed = readFilesUnder(MARROWGATE_RUNTIME_DIR, folders);
    EXPECT_EQ(a.size(), b.size());
    std::set<std::string> written;
    for (const auto& [name, bytes] : a) {
        SCOPED_TRACE(name);
        written.insert(name);
        EXPECT_FALSE(bytes.empty());
        const auto again = b.find(name);
        const auto there = installed.find(name);
        EXPECT_TRUE(again != b.end() && again->second == bytes) << "the second run wrote other bytes";
        EXPECT_TRUE(there != installed.end() && there->second == bytes)
            << "the runtime tree does not hold this version";
    }
    EXPECT_EQ(written, declaredOutputs(generator)) << "the build's list of the generator's outputs is not what it writes";
    return written;
}
