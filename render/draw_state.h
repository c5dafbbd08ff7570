#pragma once
// The GL state a scene model is drawn with: blending only where something
// shows through it, and its back faces left out where nobody could see them.
// While F9 adds every colour up, or F3 draws every edge, each model is drawn
// as it always was, blended and with both faces, since then backs and what
// lies behind do show.

namespace varn::scene {
class DrawObj;
}

void applyModelDrawState(const varn::scene::DrawObj& model);
// Blending on and culling off again, as the texts and the depth pass expect.
void endModelDrawState();
