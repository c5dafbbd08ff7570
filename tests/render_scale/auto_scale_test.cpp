// The automatic render scale, fed scripted frame times: it settles on the
// largest step that holds the rate, never below 50, does not flicker, and
// takes neither one slow frame nor frames that come and go for a trend.
#include "render_scale/auto_scale.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A machine's frame time at a scale: a part that does not shrink with the
// picture (vertex work, the depth pass, clear and swap, the texts), a part
// that does, and the upscale below 100 %.
struct Machine {
    double fixedMs;
    double pixelsMs;  // at 100 %
    double upscaleMs;
    double secondsAt(int percent) const
    {
        const double share = percent / 100.0;
        return (fixedMs + pixelsMs * share * share + (percent < fullRenderScale ? upscaleMs : 0.0)) / 1000.0;
    }
};

// The machine: 26 ms at 100 % (38 frames a second). At 60 % it
// takes 15.98 ms, at 70 % 18.32 ms: 60 % is the largest step that holds 60.
constexpr Machine twoCoresNoGpu{8.0, 18.0, 1.5};
constexpr Machine fast{4.0, 8.0, 1.0};          // 12 ms at 100 %
constexpr Machine hopeless{30.0, 50.0, 1.5};    // 80 ms at 100 %, 44 ms at 50 %

// The frame time of frame i, drawn at the scale the state holds.
using Script = std::function<double(int frame, int percent)>;

Script steady(const Machine& machine)
{
    return [machine](int, int percent) { return machine.secondsAt(percent); };
}

struct Case {
    std::string what;
    Script frames;
    double rate;
    int frameCount;
    int settlesAt;       // the scale at the end
    int settledBy;       // no change after this frame
    bool onlyDownwards;  // never a step up (a steady load needs none)
};

struct Trace {
    std::vector<int> percents;  // after each frame
    int lastChange = -1;
    bool steppedUp = false;
};

Trace feed(const Case& c)
{
    Trace trace;
    AutoScale state;
    for (int i = 0; i < c.frameCount; ++i) {
        const int before = state.percent;
        state = nextAutoScale(state, c.frames(i, state.percent), c.rate);
        trace.percents.push_back(state.percent);
        if (state.percent != before) {
            trace.lastChange = i;
            trace.steppedUp = trace.steppedUp || state.percent > before;
        }
    }
    return trace;
}

TEST(AutoScale, SettlesOnTheLargestStepThatHoldsTheRateAndStaysThere)
{
    const Case cases[] = {
        {"a steady slow machine", steady(twoCoresNoGpu), 60.0, 3000, 60, 200, true},
        {"the same machine on a 30 Hz display", steady(twoCoresNoGpu), 30.0, 3000, 100, -1, true},
        {"a machine too slow for any step", steady(hopeless), 60.0, 3000, 50, 200, true},
        {"a steady fast machine", steady(fast), 60.0, 3000, 100, -1, true},
        {"one frame of a quarter second on the fast machine",
         [](int frame, int percent) { return frame == 500 ? 0.25 : fast.secondsAt(percent); }, 60.0, 3000, 100, -1,
         true},
        {"a burst of slow frames one short of a run",
         [](int frame, int percent) {
             return frame >= 500 && frame < 500 + slowRunFrames - 1 ? 0.04 : fast.secondsAt(percent);
         },
         60.0, 3000, 100, -1, true},
        {"fast and slow frames by turns",
         [](int frame, int) { return frame % 2 == 0 ? 0.010 : 0.030; }, 60.0, 3000, 100, -1, true},
        {"the slow machine, then fast and slow frames by turns",
         [](int frame, int percent) {
             return frame < 300 ? twoCoresNoGpu.secondsAt(percent) : (frame % 2 == 0 ? 0.005 : 0.030);
         },
         60.0, 3000, 60, 300, true},
        {"a load that goes away after 400 frames",
         [](int frame, int percent) { return (frame < 400 ? twoCoresNoGpu : fast).secondsAt(percent); }, 60.0,
         3000, 100, 400 + 4 * fastRunFrames, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Trace trace = feed(c);
        EXPECT_EQ(trace.percents.back(), c.settlesAt);
        EXPECT_LE(trace.lastChange, c.settledBy) << "changed at frame " << trace.lastChange;
        if (c.onlyDownwards) {
            EXPECT_FALSE(trace.steppedUp);
        }
        for (const int percent : trace.percents) {
            ASSERT_GE(percent, leastRenderScale);
            ASSERT_LE(percent, fullRenderScale);
            ASSERT_EQ(percent % renderScaleStep, 0);
        }
    }
}

// One step up at a time, each after a whole run of fast frames, so a machine
// that has room climbs back without overshooting what it holds.
TEST(AutoScale, StepsUpOneStepAfterEachLongRunOfFastFrames)
{
    AutoScale state;
    state.percent = leastRenderScale;
    std::vector<int> changedAt;
    for (int i = 0; i < 10 * fastRunFrames; ++i) {
        const int before = state.percent;
        state = nextAutoScale(state, fast.secondsAt(state.percent), 60.0);
        if (state.percent != before) {
            EXPECT_EQ(state.percent, before + renderScaleStep);
            changedAt.push_back(i);
        }
    }
    EXPECT_EQ(state.percent, fullRenderScale);
    ASSERT_EQ(changedAt.size(), 5u);
    for (std::size_t i = 1; i < changedAt.size(); ++i) {
        EXPECT_EQ(changedAt[i] - changedAt[i - 1], fastRunFrames);
    }
}

}  // namespace
