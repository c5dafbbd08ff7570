#pragma once

#include <string>

// Display options switched by the function keys; they outlive every restart.
extern bool showHelp;                 // F1
extern bool wireFrame;                // F3
extern bool transparencyBlend;        // F9: additive blending
extern std::string mipMappingLabel;   // F5; reads "off" until F5 is first pressed

// At most one option changes per frame, in the order F1, F3, F9, F4, F5, F8.
void handleOptionKeys();
