/*
 * Copies the named environment variables on construction and writes the copies back on
 * destruction, with an optional to tell an unset variable from an empty one.
 */
#include "support/saved_environment.h"

#include <cstdlib>

SavedEnvironment::SavedEnvironment(std::vector<std::string> names)
{
    for (std::string& name : names) {
        // Looked up first, because the next line moves the name away.
        const std::optional<std::string> value = environmentValue(name.c_str());
        saved.push_back({std::move(name), value});
    }
}

SavedEnvironment::~SavedEnvironment()
{
    for (const Saved& variable : saved) {
        setEnvironmentValue(variable.name.c_str(), variable.value);
    }
}

std::optional<std::string> environmentValue(const char* name)
{
    const char* value = std::getenv(name);
    // Copied into a string, since a later setenv may invalidate getenv's pointer.
    return value ? std::optional<std::string>(value) : std::nullopt;
}

void setEnvironmentValue(const char* name, const std::optional<std::string>& value)
{
    if (value) {
        setenv(name, value->c_str(), 1);
    } else {
        unsetenv(name);
    }
}
