#pragma once
// The files a game is made of (every model and picture the course can use,
// the player's and the cap's) read in one go before the first game is built,
// all models first. The model importer fills a fresh 16 MiB line buffer for
// every file it reads; read one after the other, the files reuse the memory
// of the first buffer, where between decoded pictures and the game's own
// allocations each would find it taken and fault in new pages.

// Reads them once per process; later calls do nothing. A file that cannot be
// read is left for the object made from it to report.
void readGameFilesAhead();
