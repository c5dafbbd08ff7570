#pragma once
// What the process writes to standard error while an object of this class
// lives is held back, at the level of the file descriptor, so that it also
// catches what libraries print on their own. When the object goes, standard
// error is restored and the held text is written to it, unless it was
// dropped: the caller decides afterwards whether the text said anything.

class HeldStandardError {
public:
    // Holds nothing (and changes nothing) when no place to hold it can be made.
    HeldStandardError();
    ~HeldStandardError();
    HeldStandardError(const HeldStandardError&) = delete;
    HeldStandardError& operator=(const HeldStandardError&) = delete;

    // The held text is thrown away instead of written out.
    void drop() { dropped = true; }

private:
    int holder = -1;         // the memory file the text goes to meanwhile
    int savedStandardError = -1;
    bool dropped = false;
};
