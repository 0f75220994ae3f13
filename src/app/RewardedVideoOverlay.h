#pragma once
// The desktop stand-in's rewarded video: a full-screen cover that "plays" for a few seconds with
// a countdown, then offers to close. Like a phone's video it takes the screen: the pointer does
// not reach the game while it shows. Closing early forfeits the reward.
#include "platform/Component.h"
#include "platform/SceneObject.h"

#include <functional>

namespace plat { class Text; }

class RewardedVideoOverlay : public plat::Component {
    PLAT_COMPONENT(RewardedVideoOverlay)
public:
    float seconds = 5.f;                  // the video's length
    plat::ComponentRef<plat::Text> countdown;
    plat::ComponentRef<plat::Text> closeLabel;
    std::function<void()> onWatched;      // the video ran to its end
    std::function<void()> onClose;        // the player closed it (after or before the end)

    float elapsed() const { return elapsed_; }
    bool watched() const { return watched_; }

    void update() override;
    void onDestroy() override;
    void close();

    // Builds the cover (a root object kept across loads) with its close button "AdCloseButton".
    static RewardedVideoOverlay& create(plat::World& world, float seconds);

private:
    void showRemaining();
    float elapsed_ = 0.f;
    bool watched_ = false;
    bool closed_ = false;
};
