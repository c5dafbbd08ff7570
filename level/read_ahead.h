#pragma once
// The files a game is made of (every model and picture the course can use,
// the player's and the cap's) read on a thread of their own while the game's
// setup compiles its shader programs: the model importer and the picture
// decoder need no GL context, so the first game's setup finds them done or
// under way instead of reading them one by one between its GL calls.

// Starts the reading once per process; later calls do nothing. The thread
// ends by itself when every file is read, and is stopped and waited for when
// the process ends.
void readGameFilesAhead();
