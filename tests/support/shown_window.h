#pragma once
// The test window shown, as a player's is, for as long as one lives. Going,
// it hides the window and lets the focus events of showing and hiding it
// pass unheard, so that no later test in the process takes them for the
// player turning away.

struct GLFWwindow;

class ShownWindow {
public:
    explicit ShownWindow(GLFWwindow* window);
    ~ShownWindow();
    ShownWindow(const ShownWindow&) = delete;
    ShownWindow& operator=(const ShownWindow&) = delete;

private:
    GLFWwindow* const shown;
};
