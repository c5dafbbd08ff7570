#pragma once
// What decides how a recorded run plays again, beyond its input: the game's
// code (its version and the commit it was built from), the models it loads
// (their shapes are the bodies the cat meets) and the physics library that
// steps them (its version and the size of its numbers). A replay carries the
// stamp of the game that recorded it, and one of another stamp is refused.

#include <string>

// The game's version alone, as replays of format 1 name it.
const char* replayGameVersion();

// "<version> commit <commit> assets <hash> bullet <version> scalar <bytes>".
// A build from a tree without git says "commit unknown", and one from a tree
// with changes not committed adds "-modified" to its commit.
const std::string& replayStamp();
