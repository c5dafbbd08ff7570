#pragma once
// Counts the GL calls a frame makes: draw calls (and of them those with the
// depth program, i.e. the shadow pass) and uniform uploads.
// Installed by the benchmark only; the game's code knows nothing of it.

struct GlCounts {
    long drawCalls = 0;        // every glDrawArrays
    long shadowPassDraws = 0;  // those made with the depth program
    long uniformUploads = 0;   // every glUniform* call
    long samplesPassed = 0;    // fragments that passed the depth test in the window, while counted
};

// Swaps the counting functions into GLEW's entry points. Call after glewInit.
void installGlCounters();
// Counts the fragments every draw into the window writes, with a
// GL_SAMPLES_PASSED query per draw. Each query is waited for, so frame times
// taken while it is on say nothing.
void countSamples(bool on);
// The counts since the last reset.
GlCounts glCounts();
void resetGlCounts();
