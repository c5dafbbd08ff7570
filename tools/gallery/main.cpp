// Renders every model the game opens, with its texture, into one contact sheet:
//   gallery <runtimeDir> <output.png>
// It runs from <runtimeDir>/bin like the game, so the game's own relative paths
// ("../Models/...") and its own model and texture loaders are what get shown.

#include "contact_sheet.h"
#include "gallery_items.h"
#include "preview_renderer.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <filesystem>
#include <iostream>

namespace {

constexpr int cellSize = 256;
constexpr int columns = 6;
constexpr const char* captionFont = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";

// The context lives in a window that is never shown. Its 64 by 64 size limits nothing, since the
// renderer draws into a framebuffer of its own. On success the context is current on this thread
// and its error queue is empty; each failure prints its reason and gives null.
GLFWwindow* openHiddenContext() {
    if (!glfwInit()) {
        std::cerr << "gallery: glfwInit failed (is there a display? try xvfb-run)\n";
        return nullptr;
    }
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    GLFWwindow* context = glfwCreateWindow(64, 64, "gallery", nullptr, nullptr);
    if (!context) {
        std::cerr << "gallery: cannot create an OpenGL 3.3 context\n";
        return nullptr;
    }
    glfwMakeContextCurrent(context);
    // Must be set before glewInit: it makes GLEW look up entry points directly, because the
    // extension string older GLEW versions rely on is gone from core profiles.
    glewExperimental = GL_TRUE;
    if (glewInit() != GLEW_OK) {
        std::cerr << "gallery: glewInit failed\n";
        return nullptr;
    }
    // glewInit can leave an error behind in a core profile even when it succeeds, so the queue is
    // emptied before drawing starts.
    while (glGetError() != GL_NO_ERROR) {
    }
    return context;
}

bool renderSheet(const std::string& output) {
    const std::vector<GalleryItem> items = galleryItems();
    // Rounds up so a partly filled last row still gets its space: 13 items in 6 columns give (13 +
    // 5) / 6 = 3 rows.
    const int rows = static_cast<int>((items.size() + columns - 1) / columns);
    ContactSheet sheet(columns, rows, cellSize, captionFont);
    PreviewRenderer renderer(cellSize);
    for (std::size_t i = 0; i < items.size(); ++i) {
        sheet.place(static_cast<int>(i), renderer.render(items[i]), items[i].label);
    }
    return sheet.save(output);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: gallery <runtimeDir> <output.png>\n";
        return 2;
    }
    // Resolved before the working directory changes; afterwards a relative output path would point
    // below the runtime's bin.
    const std::filesystem::path output = std::filesystem::absolute(argv[2]);
    std::error_code error;
    std::filesystem::current_path(std::filesystem::path(argv[1]) / "bin", error);
    if (error) {
        std::cerr << "gallery: cannot enter " << argv[1] << "/bin: " << error.message() << '\n';
        return 1;
    }
    GLFWwindow* context = openHiddenContext();
    if (!context) {
        return 1;
    }
    // The renderer is local to renderSheet, so its GL objects are deleted on return, while the
    // context still exists.
    const bool ok = renderSheet(output.string());
    glfwDestroyWindow(context);
    glfwTerminate();
    if (ok) {
        std::cout << "gallery: wrote " << output.string() << '\n';
    }
    return ok ? 0 : 1;
}
