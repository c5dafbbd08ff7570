/*
 * Reads files whole and splits text at newlines.
 */
#include "support/file_text.h"

#include <fstream>
#include <sstream>

std::string readAll(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The final newline adds no empty line: "a\n\nb\n" gives "a", "" and "b", and empty text gives
// none.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}
