#pragma once
// The one seam through which keys, mouse, gamepad and clock reach the game.
//
// The game reads input and time only through input(): by default that is the
// GLFW window, a test installs a scripted source and steps the real frame loop
// with exactly the keys, cursor motion, pad and time stamps it wants.

#include <string>

// One gamepad as the game sees it in one frame: only the controls it uses.
// The default is "no pad".
struct PadState {
    bool connected = false;
    // How the source names the pad (the device's own name, or a replay's),
    // so a player can tell which one answers. Only the pad support reads it;
    // it travels here because only the source that answers knows it.
    std::string name;
    // One number per pad plugged in, kept until it is unplugged: a pad that
    // takes over from another in one frame reads another number, also when
    // both have the same name. Here, not in the pad support, because a
    // replay answers for the pad too and must be able to tell the same.
    int connection = 0;
    float leftX = 0.0f;     // left stick, -1 full left to +1 full right
    bool south = false;     // A on most pads, the cross on some
    bool start = false;
    bool back = false;      // Back, Select or Share
    bool dpadLeft = false;
    bool dpadRight = false;
    bool dpadUp = false;
    bool dpadDown = false;
    bool north = false;     // Y on most pads, the triangle on some
    bool west = false;      // X on most pads, the square on some
    bool east = false;      // B on most pads, the circle on some
    bool rightShoulder = false;  // RB or R1: the options screen, no control of a run, so no replay keeps it
};

class InputSource {
public:
    virtual ~InputSource() = default;
    // GLFW_PRESS or GLFW_RELEASE, with GLFW's sticky-key semantics.
    virtual int getKey(int key) = 0;
    virtual int getMouseButton(int button) = 0;
    virtual void getCursorPos(double* x, double* y) = 0;
    virtual void setCursorPos(double x, double y) = 0;
    // Seconds, as glfwGetTime.
    virtual double getTime() = 0;
    // The pad as it is now, kept by the source until its next reading. Pads
    // have no sticky buttons: a press and its release between two reads are
    // never seen.
    virtual const PadState& getPad();
};

InputSource& input();
// nullptr puts the GLFW source back. The caller keeps ownership.
void setInputSource(InputSource* source);

// A wrapper stands between the game and the installed source: while one is
// set, input() hands the game the wrapper, which sees every read and answers
// it, usually by asking installedInput(). It stays in place when a test
// installs another source. nullptr takes it away; the caller keeps ownership.
void setInputWrapper(InputSource* wrapper);
// The source that setInputSource installed (the GLFW one by default), past
// any wrapper: the player's own keys, pad and clock, as a screen that holds
// the input leaves them (below).
InputSource& installedInput();
// Counts the changes of the source and of the wrapper. A reader that keeps
// what it read last (the pad's buttons) tells by it that input() now answers
// from elsewhere, where nothing follows on from that last read.
unsigned inputSourceChanges();

// How the GLFW source reads a pad: into the reading it keeps, whose name's
// storage the next reading of the same pad reuses. Without a reader it sees
// none; the pad support brings its own, so the core needs no joystick code.
using PadReader = void (*)(PadState& pad);
void setPadReader(PadReader reader);

// A screen of an addition that stands over the game (the options screen)
// takes the player's input while it is open: the game and every other
// addition then read no key, no mouse button, no cursor motion and a pad
// that stands as it was, and whatever was pressed or moved meanwhile is
// spent when the screen lets go. The core holds it because its own control
// keys read the input first (ESC quits while it is down), and a recorded run
// must read the same whichever screen stood over it.
void holdInputForScreen(bool held);
bool inputHeldForScreen();
// The installed source past the screen's hold, past any wrapper too: what the
// screen that holds the input reads.
InputSource& screenInput();

// Takes in the window system's events, and with them a new reading of the pad
// for the GLFW source, which reads it at most once between two polls.
void pollInput();
