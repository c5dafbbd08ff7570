#pragma once
// The window a start asks for, which is not the window it gets: windowWidth
// and windowHeight (app/entry.h) are the size the window has, once the setup
// has read it. The ProgramStart hooks may ask for another window (the kept
// settings do); the command line's three arguments win over them. Nothing
// asks once the window is open.

struct WindowRequest {
    int width = 1024;
    int height = 768;
    // The entry opens the command line's full screen itself; one kept from an
    // earlier run is opened as a window and taken up by the desktop support,
    // as F11 does, on the monitor's own mode. The core holds it so that the
    // settings that keep it and the desktop support need not know each other.
    bool fullScreen = false;
};

void askForWindow(const WindowRequest& request);
const WindowRequest& windowAskedFor();
