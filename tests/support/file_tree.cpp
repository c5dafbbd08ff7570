/*
 * Collects the bytes of files into a map, so that two trees can be compared entry by entry.
 */
#include "support/file_tree.h"

#include <fstream>
#include <iterator>

std::map<std::string, std::string> readFilesUnder(const std::filesystem::path& root,
                                                  const std::vector<std::string>& folders)
{
    std::map<std::string, std::string> files;
    for (const std::string& folder : folders) {
        if (!std::filesystem::is_directory(root / folder)) {
            continue;
        }
        for (const auto& entry : std::filesystem::directory_iterator(root / folder)) {
            std::ifstream in(entry.path(), std::ios::binary);
            // With root /tmp/a, the file /tmp/a/models/x gets the key models/x, the same key it
            // would have under another root.
            files[std::filesystem::relative(entry.path(), root).string()] =
                std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    return files;
}
