// The speed benchmark. Runs the real game in a real 1024x768 window (visible;
// on Xvfb when run by scripts/bench.sh) and prints one line per figure:
// start-up to the first presented frame, the frame times of a whole run
// through the course by a simple pilot (with and without a shadow light),
// the GL calls and heap allocations per frame, restart times and resident memory over many
// restarts, a second run with the help block (F1) on, and two yardsticks
// drawn in the same window for scale. Then the start of the course at render
// scales of 100, 75 and 50 % and automatic, with the upscale alone as a
// yardstick, in the 1024x768 window and again at 1920x1080.
//
// Usage: marrowgate_bench [--restarts N] [--max-frames N] [--yardstick-frames N] [--shots DIR] [--frames FILE]
//                         [--quick] [--first-frame-only] [--sound-frames N] [--overdraw-frames N]
//                         [--scale-frames N]
// Run it from the runtime tree's bin folder, like the game.

#include "gl_counters.h"
#include "heap_counter.h"
#include "stats.h"
#include "support/headway_pilot.h"
#include "support/scripted_input.h"
#include "support/window_png.h"
#include "yardsticks.h"

#include "app/entry.h"
#include "app/game_setup.h"
#include "app/game_state.h"
#include "app/main_loop.h"
#include "app/options.h"
#include "game/additions.h"
#include "render_scale/render_scale_addition.h"
#include "scene/draw_obj.h"
#include "sound/openal_output.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Frames counted on each screen that is no run: the title and the end screen.
constexpr int screenFrames = 60;

struct Options {
    int restarts = 100;
    int maxFrames = 20000;
    int yardstickFrames = 300;
    std::string shotsFolder;  // empty: no pictures
    std::string framesFile;   // empty: no frame-by-frame times
    bool firstFrameOnly = false;  // start-up alone, for runs with and without the driver's shader cache
    int soundFrames = 0;  // frames flown without and with a sound device; 0: none
    int overdrawFrames = 0;  // frames flown with every draw's fragments counted; 0: none
    int scaleFrames = 600;  // frames flown at each render scale in each window size; 0: none
};

Options parseOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--restarts") == 0 && hasValue) {
            options.restarts = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--max-frames") == 0 && hasValue) {
            options.maxFrames = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--yardstick-frames") == 0 && hasValue) {
            options.yardstickFrames = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--shots") == 0 && hasValue) {
            options.shotsFolder = argv[++i];
        } else if (std::strcmp(argv[i], "--frames") == 0 && hasValue) {
            options.framesFile = argv[++i];
        } else if (std::strcmp(argv[i], "--sound-frames") == 0 && hasValue) {
            options.soundFrames = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--overdraw-frames") == 0 && hasValue) {
            options.overdrawFrames = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--scale-frames") == 0 && hasValue) {
            options.scaleFrames = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--first-frame-only") == 0) {
            options.firstFrameOnly = true;
        } else if (std::strcmp(argv[i], "--quick") == 0) {
            options.restarts = 2;
            options.maxFrames = 240;
            options.yardstickFrames = 30;
            options.scaleFrames = 120;
        } else {
            std::fprintf(stderr,
                         "usage: %s [--restarts N] [--max-frames N] [--yardstick-frames N] [--shots DIR] [--frames FILE] "
                         "[--quick] [--first-frame-only] [--sound-frames N] [--overdraw-frames N] "
                         "[--scale-frames N]\n",
                         argv[0]);
            std::exit(2);
        }
    }
    return options;
}

void openWindow()
{
    if (!glfwInit()) {
        std::fprintf(stderr, "glfwInit failed: is DISPLAY set?\n");
        std::exit(1);
    }
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    windowWidth = 1024;
    windowHeight = 768;
    window = glfwCreateWindow(windowWidth, windowHeight, "Marrowgate!", nullptr, nullptr);
    if (window == nullptr) {
        std::fprintf(stderr, "could not open the window\n");
        std::exit(1);
    }
    glfwMakeContextCurrent(window);
    glewExperimental = GL_TRUE;
    if (glewInit() != GLEW_OK) {
        std::fprintf(stderr, "glewInit failed\n");
        std::exit(1);
    }
    while (glGetError() != GL_NO_ERROR) {
    }
}

float playerZ()
{
    btTransform transform;
    player->rigidBody->getMotionState()->getWorldTransform(transform);
    return transform.getOrigin().z();
}

// One frame of the game as the main loop runs it, with its calls and the
// heap allocations of the game's thread counted.
struct Frame {
    double seconds = 0.0;
    GlCounts counts;
    HeapCount allocations;
};

Frame timedFrame()
{
    resetGlCounts();
    resetHeapCount();
    countHeap(true);
    const double start = glfwGetTime();
    runFrame();
    const double seconds = glfwGetTime() - start;
    countHeap(false);
    return Frame{seconds, glCounts(), heapCount()};
}

// Heap allocations per frame: the game's own, and the driver's inside the GL calls.
struct Allocations {
    std::vector<double> ours;
    std::vector<double> driver;
    void add(const HeapCount& count)
    {
        ours.push_back(static_cast<double>(count.ours));
        driver.push_back(static_cast<double>(count.driver));
    }
};

// The allocations of each of `frames` frames of whatever screen shows.
Allocations screenAllocations(int frames)
{
    Allocations counts;
    for (int i = 0; i < frames; ++i) {
        counts.add(timedFrame().allocations);
    }
    return counts;
}

struct Run {
    FrameTimes all;
    FrameTimes withShadow;
    FrameTimes withoutShadow;
    std::vector<double> drawCalls;
    std::vector<double> shadowDrawCalls;
    std::vector<double> uniformUploads;
    std::vector<double> samplesPassed;
    Allocations allocations;
    HeapCount endingAllocations;
    std::vector<int> scales;  // the render scale each frame was drawn at
    double clockSeconds = 0.0;
    int jumps = 0;
    bool completed = false;
};

bool isShotFrame(int frame)
{
    static constexpr int shotFrames[] = {30, 150, 300, 450, 600, 900, 1200, 1500};
    for (const int shot : shotFrames) {
        if (frame == shot) {
            return true;
        }
    }
    return false;
}

// Collisions off, start, and let the pilot fly until the course is done.
// With the help block on, every frame also draws its eight lines of text.
Run flyTheCourse(ScriptedInput& keys, int maxFrames, const std::string& shotsFolder, bool withHelp)
{
    keys.tap(GLFW_KEY_C);
    keys.tap(GLFW_KEY_SPACE);
    if (withHelp != showHelp) {
        keys.tap(GLFW_KEY_F1);
    }
    timedFrame();

    Run run;
    HeadwayPilot pilot(keys);
    const double start = glfwGetTime();
    FrameClock clock;
    for (int i = 0; i < maxFrames && !gameEnded; ++i) {
        pilot.fly(playerZ());
        const Frame frame = timedFrame();
        // Swap to swap, so whatever the loop does between frames counts too.
        FrameTimes& kind = frame.counts.shadowPassDraws > 0 ? run.withShadow : run.withoutShadow;
        clock.lap(kind);
        run.all.add(kind.wall.back(), kind.cpu.back(), kind.mainCpu.back());
        run.drawCalls.push_back(static_cast<double>(frame.counts.drawCalls));
        run.shadowDrawCalls.push_back(static_cast<double>(frame.counts.shadowPassDraws));
        run.uniformUploads.push_back(static_cast<double>(frame.counts.uniformUploads));
        run.samplesPassed.push_back(static_cast<double>(frame.counts.samplesPassed));
        // The frame the course ends in keeps the score and the replay: the
        // end of a game, not a frame of one.
        if (gameEnded) {
            run.endingAllocations = frame.allocations;
        } else {
            run.allocations.add(frame.allocations);
        }
        run.scales.push_back(renderScaleInUse());
        if (!shotsFolder.empty() && isShotFrame(i)) {
            // Taken after the frame's clock has stopped: the next frame does not pay for it.
            const std::string path = shotsFolder + "/frame" + std::to_string(i) + ".png";
            if (!saveWindowPng(path, windowWidth, windowHeight)) {
                std::fprintf(stderr, "could not write %s\n", path.c_str());
            }
            clock.restart();
        }
    }
    run.clockSeconds = glfwGetTime() - start;
    run.jumps = pilot.jumps();
    run.completed = gameEnded && gameWon;
    keys.release(GLFW_KEY_SPACE);
    return run;
}

// From the R key to the first presented frame of the new game.
double restart(ScriptedInput& keys)
{
    // Only an ended game takes R; the benchmark ends it by hand after the first.
    gameEnded = true;
    keys.tap(GLFW_KEY_R);
    const double start = glfwGetTime();
    runFrame();  // R is handled after this frame's drawing: the new game is built
    runFrame();  // the new game's first frame
    return glfwGetTime() - start;
}

// One line per frame of both runs: "run frame wall_ms cpu_ms". Below 60
// frames per second every frame is one physics step, so two builds fly the
// same frames and can be compared frame by frame, say by the fastest of
// several runs of each frame, which leaves out what other programs took.
void writeFrameTimes(const std::string& path, const Run& run, const Run& helpRun)
{
    FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr) {
        std::fprintf(stderr, "could not write %s\n", path.c_str());
        return;
    }
    for (const auto& [name, times] : {std::make_pair("plain", &run.all), std::make_pair("help", &helpRun.all)}) {
        for (std::size_t i = 0; i < times->wall.size(); ++i) {
            std::fprintf(file, "%s %zu %.3f %.3f\n", name, i, 1000.0 * times->wall[i], 1000.0 * times->cpu[i]);
        }
    }
    std::fclose(file);
}

struct SoundComparison {
    FrameTimes off;
    FrameTimes on;
    bool device = false;
};

// The course flown with no sound device and with the OpenAL output mixing
// (through whatever device ALSOFT_CONF names), in alternating blocks, so that
// a change in the machine's load falls on both.
SoundComparison compareSound(ScriptedInput& keys, int frames)
{
    SoundComparison result;
    for (int round = 0; round < 2; ++round) {
        restart(keys);
        result.off.append(flyTheCourse(keys, frames / 2, "", false).all);
        const std::unique_ptr<OpenAlOutput> output = OpenAlOutput::open();
        if (!output) {
            return result;
        }
        result.device = true;
        setSoundOutput(output.get());
        restart(keys);
        result.on.append(flyTheCourse(keys, frames / 2, "", false).all);
        setSoundOutput(nullptr);
    }
    return result;
}

// The start of the course flown at one render scale, or automatic, in blocks
// from a new game each.
struct ScaleRun {
    int choice = 100;
    FrameTimes all;
    FrameTimes settled;  // automatic: the frames after its last change in each block
    std::vector<int> settledAt;  // automatic: the scale each block ended at
    std::vector<std::size_t> settlingFrames;  // automatic: the frames of each block before its last change
};

void addBlock(ScaleRun& scaleRun, const Run& block)
{
    scaleRun.all.append(block.all);
    if (scaleRun.choice != automaticRenderScale || block.scales.empty()) {
        return;
    }
    std::size_t last = 0;
    for (std::size_t i = 1; i < block.scales.size(); ++i) {
        if (block.scales[i] != block.scales[i - 1]) {
            last = i;
        }
    }
    scaleRun.settledAt.push_back(block.scales.back());
    scaleRun.settlingFrames.push_back(last);
    for (std::size_t i = last; i < block.all.wall.size(); ++i) {
        scaleRun.settled.add(block.all.wall[i], block.all.cpu[i], block.all.mainCpu[i]);
    }
}

struct ScaleYardsticks {
    int width = 0;  // the window's
    int height = 0;
    FrameTimes clearSwap;
    FrameTimes quad;
    FrameTimes blit;
    FrameTimes drawnQuad;
};

// Two rounds of every scale in turns, so that a change in the machine's load
// falls on all of them; the yardsticks before and after.
std::vector<ScaleRun> flyAtScales(ScriptedInput& keys, int frames, int yardstickFrames, ScaleYardsticks& yardsticks)
{
    const auto measureYardsticks = [&] {
        yardsticks.clearSwap.append(clearSwapFrames(yardstickFrames));
        yardsticks.quad.append(texturedQuadFrames(yardstickFrames));
        yardsticks.blit.append(upscaleBlitFrames(yardstickFrames, 50));
        yardsticks.drawnQuad.append(upscaleQuadFrames(yardstickFrames, 50));
    };
    yardsticks.width = windowWidth;
    yardsticks.height = windowHeight;
    std::vector<ScaleRun> runs;
    for (const int choice : {100, 75, 50, automaticRenderScale}) {
        runs.push_back(ScaleRun{choice, {}, {}, {}, {}});
    }
    measureYardsticks();
    for (int round = 0; round < 2; ++round) {
        for (ScaleRun& scaleRun : runs) {
            setRenderScaleChoice(scaleRun.choice);
            restart(keys);
            addBlock(scaleRun, flyTheCourse(keys, frames / 2, "", false));
        }
    }
    measureYardsticks();
    setRenderScaleChoice(fullRenderScale);
    return runs;
}

// The window to a size of the screen's, as the desktop would resize it; the
// game follows in its window-size callback.
bool resizeWindow(int width, int height)
{
    glfwSetWindowSize(window, width, height);
    for (int i = 0; i < 500 && (windowWidth != width || windowHeight != height); ++i) {
        glfwPollEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return windowWidth == width && windowHeight == height;
}

void printScaleRuns(const std::vector<ScaleRun>& runs, const ScaleYardsticks& yardsticks)
{
    const double quad = quantile(yardsticks.quad.wall, 0.5);
    const double quadCpu = quantile(yardsticks.quad.cpu, 0.5);
    const double clearSwap = quantile(yardsticks.clearSwap.wall, 0.5);
    std::printf("render scale, %dx%d window: textured quad median %.1f ms; clear+swap %.1f ms\n", yardsticks.width,
                yardsticks.height, 1000.0 * quad, 1000.0 * clearSwap);
    for (const auto& [name, times] : {std::make_pair("blit", &yardsticks.blit),
                                      std::make_pair("drawn quad", &yardsticks.drawnQuad)}) {
        const double median = quantile(times->wall, 0.5);
        std::printf("  yardstick upscale from 50 %% by %s: frame %.1f ms, upscale alone %.1f ms = %.2f quad\n", name,
                    1000.0 * median, 1000.0 * (median - clearSwap), (median - clearSwap) / quad);
    }
    const double full = quantile(runs.front().all.wall, 0.5);
    for (const ScaleRun& run : runs) {
        const FrameTimes& times = run.choice == automaticRenderScale ? run.settled : run.all;
        const double median = quantile(times.wall, 0.5);
        std::printf("  %-4s frame median %.1f ms (%.0f fps), p95 %.1f ms (%.2f x median); / quad %.2f (CPU %.2f); "
                    "/ frame at 100 %% %.2f",
                    renderScaleLabel(run.choice).c_str(), 1000.0 * median, 1.0 / median,
                    1000.0 * quantile(times.wall, 0.95), quantile(times.wall, 0.95) / median, median / quad,
                    quantile(times.cpu, 0.5) / quadCpu, median / full);
        for (std::size_t i = 0; i < run.settledAt.size(); ++i) {
            std::printf("%s%d %% after %zu frames", i == 0 ? "; settled at " : " and ", run.settledAt[i],
                        run.settlingFrames[i]);
        }
        std::printf(" (%zu frames)\n", times.wall.size());
    }
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double megabytes(long bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

void printAllocations(const char* where, const Allocations& counts)
{
    std::printf("heap allocations per frame, %s: median %.0f, max %.0f (%zu frames); in the GL driver: median %.0f, "
                "max %.0f\n",
                where, quantile(counts.ours, 0.5), quantile(counts.ours, 1.0), counts.ours.size(),
                quantile(counts.driver, 0.5), quantile(counts.driver, 1.0));
}


// A measured run is no player's game: the scores of its games go to a folder
// of its own, removed at the end, instead of the player's table.
class PrivateScoreFolder {
public:
    PrivateScoreFolder() : folder((std::filesystem::temp_directory_path() / "marrowgate-bench-XXXXXX").string())
    {
        if (mkdtemp(folder.data()) != nullptr) {
            setenv("XDG_DATA_HOME", folder.c_str(), 1);
        }
    }
    ~PrivateScoreFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    PrivateScoreFolder(const PrivateScoreFolder&) = delete;
    PrivateScoreFolder& operator=(const PrivateScoreFolder&) = delete;

private:
    std::string folder;
};

}  // namespace

int main(int argc, char** argv)
{
    const auto mainStart = std::chrono::steady_clock::now();
    const Options options = parseOptions(argc, argv);
    // The game's own lines ("load model ..." and the like) go to standard
    // error, so that standard output holds the figures alone.
    std::cout.rdbuf(std::cerr.rdbuf());
    const PrivateScoreFolder scoreFolder;
    // The game as it ships, but without its own sound device: the sound run
    // below opens one of its own.
    installAdditions();

    openWindow();
    const double windowOpen = secondsSince(mainStart);
    installGlCounters();
    ScriptedInput keys;
    keys.followRealClock();
    setupGame();
    const double setupDone = secondsSince(mainStart);
    glClearColor(0.1f, 0.1f, 0.1f, 1.0f);
    frameTime = input().getTime();
    runFrame();
    const double firstFrame = secondsSinceProcessStart();
    const double firstFrameAfterMain = secondsSince(mainStart);
    const auto printFirstFrame = [&] {
        std::printf("first frame: %.3f s after process start (after main: window %.3f s, game setup %.3f s, first "
                    "frame %.3f s)\n",
                    firstFrame, windowOpen, setupDone - windowOpen, firstFrameAfterMain - setupDone);
    };
    if (options.firstFrameOnly) {
        // The same start-up in frames of the quad, drawn in the same window
        // right after it, so that starts on a busy machine still compare.
        const FrameTimes quad = texturedQuadFrames(std::min(options.yardstickFrames, 100));
        printFirstFrame();
        std::printf("first frame / textured quad median: %.0f quad frames\n", firstFrame / quantile(quad.wall, 0.5));
        shutdownGame();
        glfwTerminate();
        return 0;
    }

    // The screens around a run, counted apart from it: their first frame
    // may build what the later ones reuse.
    const Allocations titleAllocations = screenAllocations(screenFrames);
    FrameTimes clearSwap = clearSwapFrames(options.yardstickFrames);
    FrameTimes quad = texturedQuadFrames(options.yardstickFrames);
    const Run run = flyTheCourse(keys, options.maxFrames, options.shotsFolder, false);
    const Allocations endAllocations = screenAllocations(screenFrames);
    clearSwap.append(clearSwapFrames(options.yardstickFrames));
    quad.append(texturedQuadFrames(options.yardstickFrames));

    std::vector<double> restarts;
    long residentAfterFirst = 0;
    long residentAfterFifth = 0;
    long heapAfterFirst = 0;
    for (int i = 0; i < options.restarts; ++i) {
        restarts.push_back(restart(keys));
        if (i == 0) {
            residentAfterFirst = residentBytes();
            heapAfterFirst = heapBytesInUse();
        }
        if (i == 4) {
            residentAfterFifth = residentBytes();
        }
    }
    const long residentAfterAll = residentBytes();
    const long heapAfterAll = heapBytesInUse();
    const SoundComparison sound = options.soundFrames > 0 ? compareSound(keys, options.soundFrames) : SoundComparison{};

    // Fragments written per frame against the window's pixels: how often a
    // pixel is shaded over. A run of its own, as the counting stalls every draw.
    Run overdrawRun;
    if (options.overdrawFrames > 0) {
        restart(keys);
        countSamples(true);
        overdrawRun = flyTheCourse(keys, options.overdrawFrames, "", false);
        countSamples(false);
    }

    // A new game for the run with the help block on; the restarts above
    // measure the game as it starts, with the help block off.
    restart(keys);
    const Run helpRun = flyTheCourse(keys, options.maxFrames, "", true);
    if (!options.framesFile.empty()) {
        writeFrameTimes(options.framesFile, run, helpRun);
    }

    const int mainWidth = windowWidth;
    const int mainHeight = windowHeight;
    std::vector<ScaleRun> scaleRuns;
    ScaleYardsticks scaleYardsticks;
    std::vector<ScaleRun> largeScaleRuns;
    ScaleYardsticks largeScaleYardsticks;
    bool resized = false;
    if (options.scaleFrames > 0) {
        scaleRuns = flyAtScales(keys, options.scaleFrames, options.yardstickFrames, scaleYardsticks);
        resized = resizeWindow(1920, 1080);
        if (resized) {
            largeScaleRuns = flyAtScales(keys, options.scaleFrames, options.yardstickFrames, largeScaleYardsticks);
        }
    }

    const double gameMedian = quantile(run.all.wall, 0.5);
    const double gameCpuMedian = quantile(run.all.cpu, 0.5);
    std::printf("window: %dx%d, visible, swap interval 0\n", mainWidth, mainHeight);
    printFirstFrame();
    std::printf("first frame / textured quad median: %.0f quad frames\n", firstFrame / quantile(quad.wall, 0.5));
    std::printf("course run: %s in %.1f s on the clock, %zu frames, %d jumps\n",
                run.completed ? "completed" : "NOT completed", run.clockSeconds, run.all.wall.size(), run.jumps);
    std::printf("frame time, whole run: %s\n", frameSummary(run.all).c_str());
    std::printf("frame time, shadow light in view: %s\n", frameSummary(run.withShadow).c_str());
    std::printf("frame time, no shadow light: %s\n", frameSummary(run.withoutShadow).c_str());
    std::printf("frame time, whole run with the help block (F1) on: %s; %s\n", frameSummary(helpRun.all).c_str(),
                helpRun.completed ? "completed" : "NOT completed");
    std::printf("draw calls per frame: median %.0f, of them in the shadow pass %.0f; max %.0f\n",
                quantile(run.drawCalls, 0.5), quantile(run.shadowDrawCalls, 0.5), quantile(run.drawCalls, 1.0));
    std::printf("uniform uploads per frame: median %.0f, max %.0f\n", quantile(run.uniformUploads, 0.5),
                quantile(run.uniformUploads, 1.0));
    printAllocations("running", run.allocations);
    if (run.completed) {
        std::printf("heap allocations in the frame the course ends in (the score and the replay kept): %ld; in the "
                    "GL driver: %ld\n",
                    run.endingAllocations.ours, run.endingAllocations.driver);
    }
    printAllocations("running with the help block (F1) on", helpRun.allocations);
    printAllocations("title screen", titleAllocations);
    printAllocations(run.completed ? "end screen (won)" : "after the run", endAllocations);
    std::printf("yardstick clear+swap: %s\n", frameSummary(clearSwap).c_str());
    std::printf("yardstick full-screen textured quad: %s\n", frameSummary(quad).c_str());
    std::printf("game frame / clear+swap (medians): %.2f (CPU time: %.2f)\n", gameMedian / quantile(clearSwap.wall, 0.5),
                gameCpuMedian / quantile(clearSwap.cpu, 0.5));
    std::printf("game frame / textured quad (medians): %.2f (CPU time: %.2f)\n", gameMedian / quantile(quad.wall, 0.5),
                gameCpuMedian / quantile(quad.cpu, 0.5));
    std::printf("game frame / textured quad (p95 / median): %.2f\n",
                quantile(run.all.wall, 0.95) / quantile(quad.wall, 0.5));
    std::printf("game frame with help / textured quad (medians): %.2f (CPU time: %.2f); p95 / median %.2f\n",
                quantile(helpRun.all.wall, 0.5) / quantile(quad.wall, 0.5),
                quantile(helpRun.all.cpu, 0.5) / quantile(quad.cpu, 0.5),
                quantile(helpRun.all.wall, 0.95) / quantile(quad.wall, 0.5));
    if (!restarts.empty()) {
        std::printf("restart, R to first frame of the new game: first %.3f s, median %.3f s, max %.3f s (%zu)\n",
                    restarts.front(), quantile(restarts, 0.5), quantile(restarts, 1.0), restarts.size());
        std::printf("restart / textured quad (medians): %.1f quad frames\n",
                    quantile(restarts, 0.5) / quantile(quad.wall, 0.5));
        std::printf("resident memory after 1 restart: %.1f MB\n", megabytes(residentAfterFirst));
        if (options.restarts >= 5) {
            std::printf("resident memory after 5 restarts: %.1f MB; growth from the 5th to the %dth: %+.1f MB\n",
                        megabytes(residentAfterFifth), options.restarts,
                        megabytes(residentAfterAll - residentAfterFifth));
        }
        std::printf("resident memory after %d restarts: %.1f MB (%+.1f MB; heap in use %+.2f MB)\n", options.restarts,
                    megabytes(residentAfterAll), megabytes(residentAfterAll - residentAfterFirst),
                    megabytes(heapAfterAll - heapAfterFirst));
    }
    std::printf("peak resident memory: %.1f MB\n", megabytes(peakResidentBytes()));
    if (options.overdrawFrames > 0) {
        const double pixels = static_cast<double>(mainWidth) * static_cast<double>(mainHeight);
        std::printf("fragments written per frame / window pixels (%zu frames, scene and text): median %.2f, p95 %.2f, "
                    "max %.2f\n",
                    overdrawRun.samplesPassed.size(), quantile(overdrawRun.samplesPassed, 0.5) / pixels,
                    quantile(overdrawRun.samplesPassed, 0.95) / pixels,
                    quantile(overdrawRun.samplesPassed, 1.0) / pixels);
    }
    if (options.soundFrames > 0) {
        std::printf("frame time, no sound device: %s\n", frameSummary(sound.off).c_str());
        std::printf("frame time, sound mixing: %s\n",
                    sound.device ? frameSummary(sound.on).c_str() : "no device (see ALSOFT_CONF)");
    }
    if (!scaleRuns.empty()) {
        printScaleRuns(scaleRuns, scaleYardsticks);
    }
    if (!largeScaleRuns.empty()) {
        printScaleRuns(largeScaleRuns, largeScaleYardsticks);
    } else if (options.scaleFrames > 0 && !resized) {
        std::printf("render scale at 1920x1080: the window did not take that size (is the screen large enough?)\n");
    }
    std::fflush(stdout);

    shutdownGame();
    glfwTerminate();
    return 0;
}
