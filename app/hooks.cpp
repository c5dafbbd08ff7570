/*
 * Keeps one list of functions per GamePoint, indexed by the enum's value.
 */
#include "app/hooks.h"

#include <array>
#include <vector>

namespace {

// Closing is the last point.
constexpr std::size_t pointCount = static_cast<std::size_t>(GamePoint::Closing) + 1;

std::array<std::vector<GameHook>, pointCount>& hooks()
{
    // Built on first use, so it exists however early a hook is added.
    static std::array<std::vector<GameHook>, pointCount> table;
    return table;
}

}  // namespace

void addHook(GamePoint point, GameHook hook) { hooks()[static_cast<std::size_t>(point)].push_back(hook); }

void removeAllHooks()
{
    for (std::vector<GameHook>& atPoint : hooks()) {
        atPoint.clear();
    }
}

void runHooks(GamePoint point)
{
    // A hook must not add to or clear its own point's list, which would invalidate this loop.
    for (const GameHook hook : hooks()[static_cast<std::size_t>(point)]) {
        hook();
    }
}
