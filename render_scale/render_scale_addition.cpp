#include "render_scale/render_scale_addition.h"

#include "app/hooks.h"
#include "render/hud_lines.h"
#include "render/scene_target.h"
#include "render_scale/scaled_scene.h"

#include <chrono>
#include <string>
#include <vector>

namespace {

double realSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Pacing {
    RenderScaleClock clock = realSeconds;
    bool stamped = false;
    double lastStamp = 0.0;
    long scenesAtStamp = 0;
    AutoScale automatic;
    // What the help block's line was made for: made anew only when it changes.
    int shownChoice = fullRenderScale;
    int shownInUse = fullRenderScale;
};

Pacing pacing;

ScaledScene& scaledScene()
{
    static ScaledScene scene;
    return scene;
}

// The frame since the last stamp tells of the scale only when it drew the 3-D
// view: an end screen or a minimised window says nothing about it.
void feedAutomaticChoice(double now)
{
    const bool drewScene = scaledScene().scenesBegun() != pacing.scenesAtStamp;
    if (pacing.stamped && drewScene) {
        pacing.automatic = nextAutoScale(pacing.automatic, now - pacing.lastStamp, uncappedTargetRate);
    }
}

// The help block names the scale only where it is not the picture as built.
void showInHelpBlock(int choice, int inUse)
{
    if (choice == pacing.shownChoice && inUse == pacing.shownInUse) {
        return;
    }
    pacing.shownChoice = choice;
    pacing.shownInUse = inUse;
    std::vector<std::string> lines;
    if (choice == automaticRenderScale) {
        lines.push_back("Render scale: auto, " + renderScaleLabel(inUse));
    } else if (choice != fullRenderScale) {
        lines.push_back("Render scale: " + renderScaleLabel(choice));
    }
    setHelpBlockLines("render scale", lines);
}

}  // namespace

void setRenderScaleClock(RenderScaleClock clock)
{
    pacing.clock = clock != nullptr ? clock : realSeconds;
    pacing.stamped = false;
}

int renderScaleInUse() { return scaledScene().percent(); }

AutoScale automaticScaleState() { return pacing.automatic; }

const ScaledScene& renderScaleTarget() { return scaledScene(); }

void followRenderScale()
{
    const double now = pacing.clock();
    const int choice = renderScaleChoice();
    if (choice == automaticRenderScale) {
        feedAutomaticChoice(now);
    } else {
        pacing.automatic = AutoScale{};
    }
    pacing.stamped = true;
    pacing.lastStamp = now;
    pacing.scenesAtStamp = scaledScene().scenesBegun();
    const int inUse = choice == automaticRenderScale ? pacing.automatic.percent : choice;
    scaledScene().setPercent(inUse);
    showInHelpBlock(choice, inUse);
}

void releaseRenderScale() { scaledScene().release(); }

void installRenderScale()
{
    setSceneTarget(&scaledScene());
    addHook(GamePoint::FrameBegins, followRenderScale);
    addHook(GamePoint::Closing, releaseRenderScale);
}
