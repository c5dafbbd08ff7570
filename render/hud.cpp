#include "render/hud.h"

#include "app/entry.h"
#include "app/game_rules.h"
#include "app/game_setup.h"
#include "app/game_state.h"
#include "app/options.h"
#include "render/frame_renderer.h"
#include "render/hud_lines.h"
#include "render/text_renderer.h"
#include "render/texture.h"
#include "scene/frustum.h"

#include <GL/glew.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

HudTextDrawer hudTextDrawer = nullptr;

namespace {

const glm::vec3 green{0.0f, 0.9f, 0.0f};
const glm::vec3 red{0.9f, 0.0f, 0.0f};
const glm::vec3 orange{1.0f, 0.6f, 0.0f};
const glm::vec3 pink{1.0f, 0.4f, 0.4f};
const glm::vec3 brightRed{1.0f, 0.0f, 0.0f};
const glm::vec3 white{1.0f, 1.0f, 1.0f};

constexpr double crashNoticeSeconds = 0.5;
constexpr double collectNoticeSeconds = 1.0;

// How dark the band under a cover screen makes the picture behind it.
constexpr float coverBandOpacity = 0.8f;

// Positions are worked out in whole pixels and only then handed over as floats.
// The text is drawn where it stands, without a copy: every frame draws it anew.
void drawText(std::string_view text, int x, int y, float scale, const glm::vec3& colour)
{
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    if (hudTextDrawer != nullptr) {
        hudTextDrawer(std::string(text), fx, fy, scale, colour);
    } else if (textRenderer != nullptr) {
        textRenderer->renderText(text, fx, fy, scale, colour);
    }
}

// The screens always draw text with plain alpha blending, whatever F9 left.
void useTextBlending()
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

const char* onOff(bool value) { return value ? "on" : "off"; }

// The additions' lines, each from its anchor in the window.
void drawLines(const std::vector<HudLine>& lines)
{
    for (const HudLine& line : lines) {
        const int x = static_cast<int>(line.anchor.x * static_cast<float>(windowWidth)) + line.offset.x;
        const int y = static_cast<int>(line.anchor.y * static_cast<float>(windowHeight)) + line.offset.y;
        drawText(line.text, x, y, line.scale, line.colour);
    }
}

void drawEndScreen(int halfWidth, int halfHeight)
{
    useTextBlending();
    if (gameWon) {
        drawText("YOU DID IT WOW", halfWidth - 180, halfHeight, 1.0f, green);
        drawText("PRESS 'R' FOR A RETRY", halfWidth - 150, halfHeight - 30, 0.5f, green);
    } else {
        drawText("GAME OVER", halfWidth - 150, halfHeight, 1.0f, red);
        drawText("PRESS 'R' FOR A RETRY", halfWidth - 150, halfHeight - 30, 0.5f, red);
    }
    renderFinalScore();
    // Below the score lines: what the additions have to say about this game.
    drawLines(endScreenLines());
}

void drawLivesAndBasketballs()
{
    char line[64];
    std::snprintf(line, sizeof line, "Leben: %i", lives);
    drawText(line, 10, 30, 0.4f, pink);
    std::snprintf(line, sizeof line, "Basketballs: %i / %i", basketballsCollected, totalBasketballs);
    drawText(line, 10, 10, 0.4f, orange);
}

void drawTitleTexts(int halfWidth, int halfHeight)
{
    const int x = halfWidth - 300;
    drawText("MARROWGATE", x, halfHeight + 100, 1.0f, green);
    drawText("PRESS SPACE TO START THE GAME", x, halfHeight + 50, 0.5f, green);
    drawText("USE ONLY THE MOUSE FOR NAVIGATION", x, halfHeight, 0.4f, green);
    drawText("F1 - HELP, ESC - ESCAPE", x, halfHeight - 50, 0.4f, green);
    drawText("Sammle alle Basketbaelle fuer mehr Punkte!!", x, halfHeight - 150, 0.5f, orange);
}

// The additions' lines follow the title texts, or take their place while an
// addition stands in for them.
void drawTitleScreen(int halfWidth, int halfHeight)
{
    useTextBlending();
    if (!titleTextsStoodIn()) {
        drawTitleTexts(halfWidth, halfHeight);
    }
    drawLines(titleScreenLines());
}

void drawNotices(int halfWidth, int halfHeight)
{
    if (frameTime - lastCrashTime < crashNoticeSeconds) {
        // A new offset every frame makes the notice shake.
        const int jitter = std::rand() % 40;
        drawText("Crash!!", halfWidth - jitter - 50, halfHeight, 0.5f, brightRed);
    }
    if (frameTime - lastCollectTime < collectNoticeSeconds) {
        drawText("Yeah!!", halfWidth - 50, halfHeight, 0.5f, orange);
    }
}

// Bottom right, where no other text stands.
void drawNotice()
{
    const std::string& notice = currentNotice();
    if (!notice.empty()) {
        drawText(notice, windowWidth - 420, 20, 0.4f, white);
    }
}

// Over the others but under the help block, which keeps its blend function.
void drawCoverScreen(int halfHeight)
{
    const CoverScreen* cover = shownCoverScreen();
    if (cover == nullptr) {
        return;
    }
    useTextBlending();
    if (hudTextDrawer == nullptr && textRenderer != nullptr) {
        const int bottom = halfHeight + cover->bandBottom;
        textRenderer->renderShade(0.0f, static_cast<float>(bottom), static_cast<float>(windowWidth),
                                  static_cast<float>(cover->bandTop - cover->bandBottom), glm::vec3(0.0f),
                                  coverBandOpacity);
    }
    drawLines(cover->lines);
}

// Drawn with whatever blend function the help overlay left.
void drawStatusLines()
{
    char line[64];
    std::snprintf(line, sizeof line, "C - Collission detection:  %s", onOff(collisionDetection));
    drawText(line, 10, windowHeight - 120, 0.4f, white);
    std::snprintf(line, sizeof line, "Current Models Count: %i", modelsCount);
    drawText(line, 10, windowHeight - 140, 0.4f, white);
    // The rate of this frame alone, not an average.
    std::snprintf(line, sizeof line, "Fps: %.0f", 1.0f / deltaTime);
    drawText(line, 10, windowHeight - 160, 0.4f, white);
    // The additions' lines follow on, a line apart.
    int y = windowHeight - 180;
    for (const HudLine& added : helpBlockLines()) {
        drawText(added.text.c_str(), 10, y, 0.4f, white);
        y -= 20;
    }
}

}  // namespace

void renderHud()
{
    const int halfWidth = windowWidth / 2;
    const int halfHeight = windowHeight / 2;
    if (gameEnded) {
        drawEndScreen(halfWidth, halfHeight);
    } else {
        drawLivesAndBasketballs();
    }
    if (!gameStarted) {
        drawTitleScreen(halfWidth, halfHeight);
    }
    drawNotices(halfWidth, halfHeight);
    drawNotice();
    drawLines(everyScreenLines());
    drawCoverScreen(halfHeight);
    if (showHelp) {
        renderHelpOverlay();
        drawStatusLines();
    }
}

void renderHelpOverlay()
{
    // The value follows the label directly: the label's own trailing blank,
    // where it has one, is the only separator.
    const char* const samplingLabel = textureSamplingQuality != 0 ? "Bilinear" : "Nearest Neighbor";
    char lines[5][96];
    std::snprintf(lines[0], sizeof lines[0], "F3 - WireFrame:%s", onOff(wireFrame));
    std::snprintf(lines[1], sizeof lines[1], "F4 - Textur-Sampling-Quality: %s", samplingLabel);
    std::snprintf(lines[2], sizeof lines[2], "F5 - Mip Mapping-Quality: %s", mipMappingLabel.c_str());
    std::snprintf(lines[3], sizeof lines[3], "F8 - View Frustum Culling: %s", onOff(viewFrustumCulling));
    std::snprintf(lines[4], sizeof lines[4], "F9 - Transparency: %s", onOff(transparencyBlend));

    useTextBlending();
    for (int i = 0; i < 5; ++i) {
        drawText(lines[i], 10, windowHeight - 20 * (i + 1), 0.4f, white);
    }
    // Additive blending stays on for the rest of this frame and the next frame's scene.
    if (transparencyBlend) {
        glBlendFunc(GL_ONE, GL_ONE);
    }
}

void renderFinalScore()
{
    // In the frame that lost the fourth life the rules still count -1 of them.
    const int basketballs = basketballsCollected;
    const int livesLeft = lives;
    char basketballLine[96];
    char livesLine[96];
    char scoreLine[96];
    std::snprintf(basketballLine, sizeof basketballLine, "gesammelte Basketballs: %i * 50 = %i Punkte", basketballs,
                  runScore(basketballs, 0));
    std::snprintf(livesLine, sizeof livesLine, "verbleibende Leben:     %i * 100 = %i Punkte", livesLeft,
                  runScore(0, livesLeft));
    std::snprintf(scoreLine, sizeof scoreLine, "Highscore:         %i Punkte", runScore(basketballs, livesLeft));

    const int halfWidth = windowWidth / 2;
    const int halfHeight = windowHeight / 2;
    drawText(basketballLine, halfWidth - 180, halfHeight - 70, 0.4f, orange);
    drawText(livesLine, halfWidth - 180, halfHeight - 90, 0.4f, green);
    drawText(scoreLine, halfWidth - 180, halfHeight - 130, 0.5f, white);
}
