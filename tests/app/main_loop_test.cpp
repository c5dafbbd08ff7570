// What the frame loop itself reports, outside the game it runs.
#include "support/game_fixture.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <string>

namespace {

class MainLoop : public GameTest {
protected:
    std::string stepAndCapture()
    {
        ::testing::internal::CaptureStdout();
        step();
        return ::testing::internal::GetCapturedStdout();
    }
};

TEST_F(MainLoop, AnOpenGlErrorIsReportedOnceWithItsDecimalCode)
{
    ASSERT_EQ(stepAndCapture(), "") << "a frame of the game raised an error of its own";
    glEnable(0);  // not a capability: GL_INVALID_ENUM, 1280
    EXPECT_EQ(stepAndCapture(), "ERROR: OPENGL Error1280\n");
    EXPECT_EQ(stepAndCapture(), "") << "the error was read, it must not come back";
}

}  // namespace
