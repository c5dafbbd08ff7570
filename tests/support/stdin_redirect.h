#pragma once
// Points standard input at /dev/null while it lives, so code that would wait
// for a person at a terminal runs straight through even when the tests are
// started from one.

class StdinFromDevNull {
public:
    StdinFromDevNull();
    ~StdinFromDevNull();
    StdinFromDevNull(const StdinFromDevNull&) = delete;
    StdinFromDevNull& operator=(const StdinFromDevNull&) = delete;

private:
    int savedStdin = -1;
};
