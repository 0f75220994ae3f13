#pragma once
// What the guests tell the play controller about the serving, and the little they ask of it. The
// guests sit below the play, so the play controller listens through this instead of the guests
// calling it by name.
#include "platform/Sequence.h"

class ServingEvents {
public:
    // A treat may be given now: a can is on the counter, its serving still open, play running.
    virtual bool treatAccepted() const = 0;
    // A treat went to `cats` cats: the serving settles as fed. The guests run the returned
    // settling themselves, so that a game over stopping the play's sequences does not cut it.
    virtual plat::Sequence treatGiven(int cats) = 0;
    // The paw stayed out its whole time: the cat takes the can.
    virtual void pawTookCan() = 0;
    // The cat took this serving's can (the paw carries it away).
    virtual bool canTaken() const = 0;

protected:
    ~ServingEvents() = default;
};
