#pragma once
// The rewarded video offered on the TV: loads a video, shows it when asked, pauses the audio
// while it plays and pays gold or diamonds when it has been watched. The reward pop-up tells the
// player what they got. A load that fails is asked for again after 5 s, then 10, 20, 40 and at
// most 60 s between tries, until one loads.
#include "platform/Component.h"
#include "platform/SceneObject.h"
#include "platform/Sequence.h"
#include "platform/Wiring.h"

#include <string>

namespace plat {
class Image;
class Text;
}

class RewardAds : public plat::Component {
    PLAT_COMPONENT(RewardAds)
public:
    // The rewarded-video object is the SDK's single one (world().services().ads()).
    plat::ObjectRef checkPopup;
    plat::ComponentRef<plat::Text> rewardText;
    plat::ObjectRef watchAD;
    plat::ComponentRef<plat::Image> tvImg;
    bool check1 = true;
    bool check2 = false;

    // Configured identifiers, set in the scene.
    std::string applicationId;
    std::string rewardedAdUnitId;

    static constexpr const char* kTvTag = "RewardAdTV";
    static constexpr const char* kTvOn = "Images/Item/광고보기";
    static constexpr const char* kTvAsleep = "Images/Item/광고보기_z";
    // The wait before the first new request after a failed load; it doubles with every failure
    // in a row, up to the longest.
    static constexpr double kFirstRetrySeconds = 5.0;
    static constexpr double kLongestRetrySeconds = 60.0;

    void start() override;
    void listHandles(plat::Wiring& w) const override {
        // The TV (watchAD, tvImg) is found by its tag when this starts.
        w("checkPopup", checkPopup)("rewardText", rewardText);
    }

    void RequestRewardBasedVideo();
    void ShowRewardAD_Click();
    void ChanegeTV();

    void HandleRewardBasedVideoLoaded();
    void HandleRewardBasedVideoFailedToLoad(const std::string& message);
    void HandleRewardBasedVideoOpened();
    void HandleRewardBasedVideoStarted();
    void HandleRewardBasedVideoClosed();
    void HandleRewardBasedVideoRewarded(const std::string& type, double amount);
    void HandleRewardBasedVideoLeftApplication();

    // Twice this is the gold reward: the payout per opened can of every unlocked can type at its
    // present level.
    static int unlockedPayoutSum();

    // Seconds before the next request after `failures` failed loads in a row (1 or more).
    static double retryDelay(int failures);

private:
    plat::Sequence retryLoad(double seconds);
    int failedLoads_ = 0;
};
