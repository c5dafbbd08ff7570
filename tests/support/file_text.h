#pragma once
// A file's bytes as a string, and a text's lines: what the score tests compare.

#include <filesystem>
#include <string>
#include <vector>

// The whole file; empty when it cannot be opened.
std::string readAll(const std::filesystem::path& file);
std::vector<std::string> linesOf(const std::string& text);
