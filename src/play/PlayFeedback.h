#pragma once
// What the player sees answer the play's outcomes on the heads-up display: a paid can's "+N냥"
// rising from the can while a few coins fly to the gold pill, which bumps as each one lands; a
// lost heart breaking in two over the hearts pill. Presentation only: the play controller calls
// it after it has changed the numbers, and nothing waits for it. Lives on the canvas node
// "Feedback", which carries every object it moves.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"
#include "platform/Sequence.h"

#include <array>
#include <string>
#include <vector>

namespace plat {
class Animator;
class Bump;
class Flight;
class Text;
}  // namespace plat

class PlayFeedback : public plat::Component {
    PLAT_COMPONENT(PlayFeedback)
public:
    // The state names of the animators handed over below.
    static constexpr const char* kRise = "Rise";     // the payout text
    static constexpr const char* kBreak = "Break";   // each heart half
    static constexpr const char* kIdle = "Idle";

    plat::ComponentRef<plat::Text> payoutText;       // "PayoutText"
    plat::ComponentRef<plat::Animator> payoutRise;   // moves and shows it
    std::vector<plat::ComponentRef<plat::Flight>> coins;
    plat::Vec2 coinsFrom, coinsTo;                   // the can and the gold pill's coin, canvas px
    float coinSpacing = 0.08f;                       // seconds between two coins leaving
    plat::ComponentRef<plat::Bump> goldBump;         // on the gold pill
    std::array<plat::ComponentRef<plat::Animator>, 2> heartHalves;   // on the hearts pill

    void listHandles(plat::Wiring& w) const override;

    // A won can added `gold` to the purse (what was really added, after any cap).
    void canPaid(int gold);
    // One heart went.
    void heartLost();

private:
    plat::Sequence bumpOnLandings();
    int landings() const;
};
