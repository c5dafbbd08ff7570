/*
 * Joins the version, commit, assets and physics build into one text that identifies the game for
 * replays.
 */
#include "replays/build_stamp.h"

#include "build_stamp_values.h"

#include <LinearMath/btScalar.h>

#ifndef MARROWGATE_VERSION
#error "the build names the game's version in MARROWGATE_VERSION"
#endif

const char* replayGameVersion() { return MARROWGATE_VERSION; }

const std::string& replayStamp()
{
    // Made at the first call and kept, so the returned reference stays valid.
    static const std::string stamp = std::string(MARROWGATE_VERSION) + " commit " + MARROWGATE_COMMIT + " assets " +
                                     MARROWGATE_ASSETS + " bullet " + std::to_string(btGetVersion()) + " scalar " +
                                     std::to_string(sizeof(btScalar));
    return stamp;
}
