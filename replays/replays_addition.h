#pragma once
// Replays: every game records its run, the score table keeps the replay of
// each of its runs, the title screen shows the table (TAB) and plays them.

void installReplays();
