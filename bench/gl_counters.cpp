/*
 * Counts draw calls, uniform uploads and passed samples by standing between the program and
 * OpenGL. installGlCounters swaps GLEW's function pointers at run time, while glDrawArrays is
 * caught at link time and so is counted even before that call. The framebuffer and program hooks
 * keep a small copy of GL state, which the draw hook reads to sort its draws. This state has no
 * locking, so it belongs to the thread that makes the GL calls.
 */
#include "gl_counters.h"

#include "app/game_setup.h"
#include "render/shader_program.h"

#include <GL/glew.h>

namespace {

GlCounts counts;
bool offscreen = false;
GLuint currentProgram = 0;
bool sampling = false;
GLuint samplesQuery = 0;

// The driver's entry points, saved before the counters take their place.
PFNGLUNIFORM1IPROC realUniform1i = nullptr;
PFNGLUNIFORM2IPROC realUniform2i = nullptr;
PFNGLUNIFORM1FPROC realUniform1f = nullptr;
PFNGLUNIFORM2FPROC realUniform2f = nullptr;
PFNGLUNIFORM3FPROC realUniform3f = nullptr;
PFNGLUNIFORM4FPROC realUniform4f = nullptr;
PFNGLUNIFORMMATRIX4FVPROC realUniformMatrix4fv = nullptr;
PFNGLBINDFRAMEBUFFERPROC realBindFramebuffer = nullptr;
PFNGLUSEPROGRAMPROC realUseProgram = nullptr;

void GLAPIENTRY countUniform1i(GLint location, GLint v0)
{
    ++counts.uniformUploads;
    realUniform1i(location, v0);
}

void GLAPIENTRY countUniform2i(GLint location, GLint v0, GLint v1)
{
    ++counts.uniformUploads;
    realUniform2i(location, v0, v1);
}

void GLAPIENTRY countUniform1f(GLint location, GLfloat v0)
{
    ++counts.uniformUploads;
    realUniform1f(location, v0);
}

void GLAPIENTRY countUniform2f(GLint location, GLfloat v0, GLfloat v1)
{
    ++counts.uniformUploads;
    realUniform2f(location, v0, v1);
}

void GLAPIENTRY countUniform3f(GLint location, GLfloat v0, GLfloat v1, GLfloat v2)
{
    ++counts.uniformUploads;
    realUniform3f(location, v0, v1, v2);
}

void GLAPIENTRY countUniform4f(GLint location, GLfloat v0, GLfloat v1, GLfloat v2, GLfloat v3)
{
    ++counts.uniformUploads;
    realUniform4f(location, v0, v1, v2, v3);
}

void GLAPIENTRY countUniformMatrix4fv(GLint location, GLsizei count, GLboolean transpose, const GLfloat* value)
{
    ++counts.uniformUploads;
    realUniformMatrix4fv(location, count, transpose, value);
}

void GLAPIENTRY trackBindFramebuffer(GLenum target, GLuint framebuffer)
{
    // GL_READ_FRAMEBUFFER does not change where draws land, so it leaves the flag alone: after
    // framebuffer 3 is bound for drawing, binding 0 for reading keeps offscreen true.
    if (target == GL_FRAMEBUFFER || target == GL_DRAW_FRAMEBUFFER) {
        offscreen = framebuffer != 0;
    }
    realBindFramebuffer(target, framebuffer);
}

void GLAPIENTRY trackUseProgram(GLuint program)
{
    currentProgram = program;
    realUseProgram(program);
}

// The scene may be drawn into a framebuffer object too (at a render scale
// below 100 %), so the shadow pass is told by its program.
bool inShadowPass() { return depthProgram != nullptr && currentProgram == depthProgram->program; }

// The old pointer must be saved before it is overwritten. Install only once: a second run would
// save the counter as the real function, and it would then call itself without end.
template <typename Function>
void swapIn(Function& entry, Function& saved, Function counter)
{
    saved = entry;
    entry = counter;
}

}  // namespace

// The linker sends every glDrawArrays of the bench binary here (--wrap).
extern "C" void __real_glDrawArrays(GLenum mode, GLint first, GLsizei count);
extern "C" void __wrap_glDrawArrays(GLenum mode, GLint first, GLsizei count)
{
    ++counts.drawCalls;
    if (inShadowPass()) {
        ++counts.shadowPassDraws;
    }
    // Offscreen draws are already in drawCalls by now; they only skip the query.
    if (!sampling || offscreen) {
        __real_glDrawArrays(mode, first, count);
        return;
    }
    // GL never hands out 0 as a query name, so 0 means not yet created. The one query is reused,
    // which works because its result is read before the next draw begins.
    if (samplesQuery == 0) {
        glGenQueries(1, &samplesQuery);
    }
    glBeginQuery(GL_SAMPLES_PASSED, samplesQuery);
    __real_glDrawArrays(mode, first, count);
    glEndQuery(GL_SAMPLES_PASSED);
    GLuint samples = 0;
    glGetQueryObjectuiv(samplesQuery, GL_QUERY_RESULT, &samples);
    counts.samplesPassed += static_cast<long>(samples);
}

void countSamples(bool on) { sampling = on; }

void installGlCounters()
{
    swapIn(__glewUniform1i, realUniform1i, &countUniform1i);
    swapIn(__glewUniform2i, realUniform2i, &countUniform2i);
    swapIn(__glewUniform1f, realUniform1f, &countUniform1f);
    swapIn(__glewUniform2f, realUniform2f, &countUniform2f);
    swapIn(__glewUniform3f, realUniform3f, &countUniform3f);
    swapIn(__glewUniform4f, realUniform4f, &countUniform4f);
    swapIn(__glewUniformMatrix4fv, realUniformMatrix4fv, &countUniformMatrix4fv);
    swapIn(__glewBindFramebuffer, realBindFramebuffer, &trackBindFramebuffer);
    swapIn(__glewUseProgram, realUseProgram, &trackUseProgram);
}

GlCounts glCounts() { return counts; }

// Clears the totals only. The tracked program and framebuffer must survive, since GL keeps them
// bound across a reset.
void resetGlCounts() { counts = GlCounts{}; }
