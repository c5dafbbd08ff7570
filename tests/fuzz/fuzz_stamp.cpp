// The fuzz targets are built without the game's build: a stamp of their own.
#include "replays/build_stamp.h"

const char* replayGameVersion() { return "fuzz"; }

const std::string& replayStamp()
{
    static const std::string stamp = "fuzz commit unknown assets none bullet 0 scalar 4";
    return stamp;
}
