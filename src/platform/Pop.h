#pragma once
// A dialog's or panel's short pop: each time its object is shown, it grows from a little
// smaller and fades in over `seconds`, with an overshoot that settles; hiding it through close()
// shrinks and fades it out first. Only the drawing moves (display scale and alpha): its buttons
// answer from the first frame. The fade is not an alpha group: a panel with its full-screen
// dim would be a full-screen layer every frame of the pop, too dear for the software renderer
// for a fifth of a second in which the parts showing through one another is hardly seen.
#include "platform/Component.h"

namespace plat {

class Pop : public Component {
    PLAT_COMPONENT(Pop)
public:
    float seconds = 0.2f;
    float fromScale = 0.85f;

    void onEnable() override;
    void update() override;
    // Pops the object out, then hides it; a second call while it closes changes nothing.
    void close();
    bool opening() const { return phase_ == Phase::Opening; }
    bool closing() const { return phase_ == Phase::Closing; }

private:
    enum class Phase { Still, Opening, Closing };
    void apply(float t);
    Phase phase_ = Phase::Still;
    float t_ = 0.f;
};

}  // namespace plat
