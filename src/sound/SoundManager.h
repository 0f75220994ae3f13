#pragma once
// The one owner of the game's audio: a music channel, two interface channels and a cat-voice
// channel, each with a volume bar in the options panel. The rest of the game never touches an
// audio source; it names a cue (`playSound(SoundCue::ButtonClick)`) and the cue table in
// SoundManager.cpp says which channel plays which clip, and how.
//
// Channels never queue: every cue cuts off what its channel was playing, except the drag and
// slice loops, which leave a channel that is still playing alone so that playing them on every
// held frame does not restart the loop.
#include "platform/Component.h"
#include "platform/Wiring.h"

#include <cstddef>
#include <string>
#include <vector>

namespace plat {
class AudioSource;
class Bar;
}  // namespace plat

// Every sound the game asks for. The automation dump lists each cue played by its journal name
// (the table's first column), which scripts and recordings compare.
enum class SoundCue {
    // interface channel
    ButtonClick,
    CoinsPaid,
    CanFailed,
    StoreCanOpened,
    CanTouched,
    StoreUpgraded,
    GameOver,
    ToyGiven,
    CanTapped,
    DragLoop,          // left alone while it still plays
    SliceLoop,         // left alone while it still plays
    GaugeKnock0,       // the three knocks of the gauge and the pinata
    GaugeKnock1,
    GaugeKnock2,
    GaugeSilence,      // a knock out of range: the channel only stops
    InterfaceStop,
    // second interface channel: the can-open pop and the paw music
    CanOpened,
    PawMusic,
    PawMusicStop,
    // music channel
    MusicPause,
    MusicResume,
    // cat voices
    CatVoice1,
    CatVoice2,
    CatVoice3,
    CatAngry,          // one of two clips at random
    CatMeow,           // one of three clips at random
    CatSad,            // one of two clips at random
};

// The knock of the gauge and the pinata for a variant 0..2; any other number only silences the
// interface channel.
SoundCue gaugeKnock(int variant);

class SoundManager : public plat::Component {
    PLAT_COMPONENT(SoundManager)
public:
    // The single live instance (empty until the first one wakes, and again once it is gone).
    static plat::ComponentRef<SoundManager> soundManager;

    // Audio sources, bars and clip names are set by the scene; the music channel is taken from
    // this component's own object when the scene starts.
    plat::ComponentRef<plat::AudioSource> musicChannel;
    plat::ComponentRef<plat::Bar> musicBar;
    plat::ComponentRef<plat::AudioSource> uiChannel;
    plat::ComponentRef<plat::AudioSource> uiChannel2;
    plat::ComponentRef<plat::Bar> uiBar;
    plat::ComponentRef<plat::AudioSource> voiceChannel;
    plat::ComponentRef<plat::Bar> voiceBar;
    float musicVolume = 0.f;
    float uiVolume = 0.f;
    float voiceVolume = 0.f;

    // The clips, by what they sound for.
    std::string idleMusic, pawMusic;
    std::string buttonClick, coinsPaid, canOpened, canFailed, storeCanOpened, canTouched, storeUpgraded,
        gameOver, toyGiven, dragLoop, gaugeKnock0, gaugeKnock1, gaugeKnock2, sliceLoop, canTapped;
    std::string catVoice1, catVoice2, catVoice3, catAngry, catMeow0, catMeow1, catMeow2, catSad;

    void awake() override;
    void start() override;
    void update() override;
    void listHandles(plat::Wiring& w) const override {
        // The music channel is this object's own, taken when this starts.
        w("musicBar", musicBar)("uiChannel", uiChannel)("uiChannel2", uiChannel2)("uiBar", uiBar);
        w("voiceChannel", voiceChannel)("voiceBar", voiceBar);
    }

    void play(SoundCue cue);

    // The journal names of the cues played since the last take, oldest first; for the
    // automation dump. Only the latest kCallJournalLimit names are kept between takes.
    std::vector<std::string> takeCallJournal();
    static constexpr std::size_t kCallJournalLimit = 4096;

private:
    void note(const char* cueName);

    std::vector<std::string> journal_;
    bool journalOverflowLogged_ = false;
};

// Plays the cue on the live sound manager; without one nothing plays (and no voice is drawn).
void playSound(SoundCue cue);
