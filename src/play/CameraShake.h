#pragma once
// Shakes the main canvas for a moment when the player hits the cat's paw. Lives on "Main Camera";
// the shake itself runs as a timed sequence of whoever starts it (the play controller), so a game
// over that stops the controller's sequences cuts the shake short too.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"
#include "platform/Sequence.h"
#include "platform/Wiring.h"

class CameraShake : public plat::Component {
    PLAT_COMPONENT(CameraShake)
public:
    plat::ObjectRef MainCanvas;   // the canvas that is shaken
    plat::Vec2 originPos{};       // its local position at scene start (the game is flat: no z)

    void start() override;
    void listHandles(plat::Wiring& w) const override { w("MainCanvas", MainCanvas); }

    // Every frame while the timer is at most _duration: the canvas sits at a random point within
    // _amount of its origin. Then it goes back to the origin.
    plat::Sequence Shake(float _amount, float _duration);
    // Puts the canvas back where it was at scene start.
    void resetCanvas();
};
