#pragma once
// The one owner of the game's audio: a music channel, two interface channels and a cat-voice
// channel, each with a volume bar in the options panel. The rest of the game never touches an
// audio source; it calls the play operations below through `soundManager`.
//
// Channels never queue: every operation cuts off what its channel was playing, except the drag
// and slice loops, which leave a channel that is still playing alone so that calling them on
// every held frame does not restart the loop.
#include "platform/Component.h"
#include "platform/Wiring.h"

#include <cstddef>
#include <string>
#include <vector>

namespace plat {
class AudioSource;
class Bar;
}  // namespace plat

class SoundManager : public plat::Component {
    PLAT_COMPONENT(SoundManager)
public:
    // The single live instance (empty until the first one wakes, and again once it is gone).
    static plat::ComponentRef<SoundManager> soundManager;

    // Audio sources, bars and clip names are set by the scene; BGM is taken from this
    // component's own object when the scene starts.
    plat::ComponentRef<plat::AudioSource> BGM;
    plat::ComponentRef<plat::Bar> bgmSlider;
    float bgmVol = 0.f;
    plat::ComponentRef<plat::AudioSource> uiSound;
    plat::ComponentRef<plat::AudioSource> uiSound2;
    plat::ComponentRef<plat::Bar> UISlider;
    float UIVol = 0.f;
    std::string Idle, Cat_Hudle, but_click, get_coin, can_open, can_fail, store_can_open, can_touch,
        store_upgrade, cat_gameover, cat_toy, can_drag, can_gauge00, can_gauge01, can_gauge02,
        can_slide, can_touch2;
    plat::ComponentRef<plat::AudioSource> seSound;
    plat::ComponentRef<plat::Bar> seSlider;
    float seVol = 0.f;
    std::string cat_voice1, cat_voice2, cat_voice3, Cat_Angry, Cat_Meow00, Cat_Meow01, Cat_Meow02,
        Cat_Sad;

    void awake() override;
    void start() override;
    void update() override;
    void listHandles(plat::Wiring& w) const override {
        // BGM is this object's own music channel, taken when this starts.
        w("bgmSlider", bgmSlider)("uiSound", uiSound)("uiSound2", uiSound2)("UISlider", UISlider);
        w("seSound", seSound)("seSlider", seSlider);
    }

    // --- interface channel (uiSound)
    void UIbut_click();
    void UIget_coin();
    void UIcan_fail();
    void UIstore_can_open();
    void UIcan_touch();
    void UIstore_upgrade();
    void UIcat_gameover();
    void UIcat_toy();
    void UIcan_drag();
    void UIcan_slice();
    void UIcan_gauge(int num);
    void UIcan_touch2();
    void stopUISound();
    // --- second interface channel (uiSound2): the can-open pop and the paw music
    void UIcan_open();
    void stopUISound2();
    void bgmCat_Hudle();
    // --- music channel
    void pausebgmIdle();
    void unpausebgmIdle();
    // --- cat voices (seSound)
    void secat_voice1();
    void secat_voice2();
    void secat_voice3();
    void seCat_Angry();
    void seCat_Meow();
    void seCat_Sad();

    // The names of the play operations called since the last take, oldest first; for the
    // automation dump. Only the latest kCallJournalLimit names are kept between takes.
    std::vector<std::string> takeCallJournal();
    static constexpr std::size_t kCallJournalLimit = 4096;

private:
    void note(const char* operation);
    // Cuts the channel off and plays the clip once on it; the clip becomes its current clip.
    static void once(plat::AudioSource* channel, const std::string& clip);
    // Cuts the channel off and (re)starts it on the clip.
    static void restart(plat::AudioSource* channel, const std::string& clip);
    // A looping clip that is left alone while the channel still plays.
    static void keepLooping(plat::AudioSource* channel, const std::string& clip);

    std::vector<std::string> journal_;
    bool journalOverflowLogged_ = false;
};
