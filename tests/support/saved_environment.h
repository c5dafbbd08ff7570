#pragma once
// Environment variables a test changes, put back as they were (set to their
// old value, or unset) when it goes.

#include <optional>
#include <string>
#include <vector>

class SavedEnvironment {
public:
    explicit SavedEnvironment(std::vector<std::string> names);
    ~SavedEnvironment();
    SavedEnvironment(const SavedEnvironment&) = delete;
    SavedEnvironment& operator=(const SavedEnvironment&) = delete;

private:
    struct Saved {
        std::string name;
        std::optional<std::string> value;
    };
    std::vector<Saved> saved;
};

std::optional<std::string> environmentValue(const char* name);
// Sets the variable, or unsets it for nullopt.
void setEnvironmentValue(const char* name, const std::optional<std::string>& value);
