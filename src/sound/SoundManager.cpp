/*
 * Turns each cue into calls on one of four audio channels by looking up its row in a constant
 * table, which names the channel, the way to treat it and the clips. Callers come in through
 * playSound, which finds the live manager and hands the cue to play; play journals the name, picks
 * a clip and drives the channel. Volumes take a separate path: start sets the bars from the saved
 * options, then update copies the bars to the channels and back into the options on every frame.
 * The journal grows with each cue until takeCallJournal empties it.
 */
#include "sound/SoundManager.h"

#include "platform/AudioSource.h"
#include "platform/Bar.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "state/PlayerData.h"

#include <array>

plat::ComponentRef<SoundManager> SoundManager::soundManager;

// The first manager to wake claims the static reference. A later one finds it held by another and
// destroys its own object, leaving the first in charge; once the reference reads empty again, the
// next to wake can claim it.
void SoundManager::awake() {
    if (!soundManager) {
        soundManager = plat::ComponentRef<SoundManager>(this);
    } else if (soundManager.get() != this) {
        world().destroy(object().ref());
    }
    world().keepAcrossLoads(object().ref());
}

// The bars must get the saved volumes before the first update, because update writes whatever the
// bars show into the options record and would otherwise replace the player's settings. The options
// therefore have to be loaded by the time this runs.
void SoundManager::start() {
    musicChannel = object().getComponentRef<plat::AudioSource>();
    const Option& o = PlayerData::getOption();
    if (auto* s = musicBar.get()) s->setValue(o.bgmVol);
    if (auto* s = uiBar.get()) s->setValue(o.uiseVol);
    if (auto* s = voiceBar.get()) s->setValue(o.seVol);
}

void SoundManager::update() {
    // The bars are the only source of the volumes; the options record follows them so the
    // per-frame save keeps what the player set.
    Option& o = PlayerData::getOption();
    // Without its bar, a group keeps its channel volume and its saved option untouched. Without
    // its channel, the option still follows the bar.
    if (auto* s = musicBar.get()) {
        musicVolume = s->value();
        if (auto* c = musicChannel.get()) c->setVolume(musicVolume);
        o.bgmVol = musicVolume;
    }
    if (auto* s = uiBar.get()) {
        uiVolume = s->value();
        if (auto* c = uiChannel.get()) c->setVolume(uiVolume);
        if (auto* c = uiChannel2.get()) c->setVolume(uiVolume);
        o.uiseVol = uiVolume;
    }
    if (auto* s = voiceBar.get()) {
        voiceVolume = s->value();
        if (auto* c = voiceChannel.get()) c->setVolume(voiceVolume);
        o.seVol = voiceVolume;
    }
}

// --- the cue table

namespace {

using Channel = plat::ComponentRef<plat::AudioSource> SoundManager::*;
using Clip = std::string SoundManager::*;

// How a cue treats its channel. Every one but the loops cuts off what was playing.
enum class Way {
    Once,            // stop, then the clip once
    OnceUnlooped,    // the same, after turning off a loop the paw music may have left
    Restart,         // stop, then (re)start the clip
    RestartLooping,  // stop, then start the clip looping
    KeepLooping,     // a looping clip, left alone while the channel still plays
    Stop,
    Pause,
    Resume,
};

// The channel and clips are pointers to members, so the table can be a compile-time constant that
// exists before any manager does; play resolves them against its own instance.
struct CueRow {
    SoundCue cue;
    const char* journalName;   // what the automation dump lists
    Channel channel;
    Way way;
    // One clip, or several of which one is drawn at random.
    std::array<Clip, 3> clips;
    // How many leading entries of clips are set; the rest are null and must not be followed.
    // CatAngry has 2, so play draws index 0 or 1 and never reaches the third. A row whose way
    // plays something needs at least 1.
    int clipCount;
};

using SM = SoundManager;
constexpr Channel kUi = &SM::uiChannel, kUi2 = &SM::uiChannel2, kMusic = &SM::musicChannel,
                  kVoice = &SM::voiceChannel;

// In SoundCue's order.
constexpr CueRow kCues[] = {
    {SoundCue::ButtonClick, "UIbut_click", kUi, Way::Once, {&SM::buttonClick}, 1},
    {SoundCue::CoinsPaid, "UIget_coin", kUi, Way::Once, {&SM::coinsPaid}, 1},
    {SoundCue::CanFailed, "UIcan_fail", kUi, Way::Once, {&SM::canFailed}, 1},
    {SoundCue::StoreCanOpened, "UIstore_can_open", kUi, Way::Once, {&SM::storeCanOpened}, 1},
    {SoundCue::CanTouched, "UIcan_touch", kUi, Way::Once, {&SM::canTouched}, 1},
    {SoundCue::StoreUpgraded, "UIstore_upgrade", kUi, Way::Once, {&SM::storeUpgraded}, 1},
    {SoundCue::GameOver, "UIcat_gameover", kUi, Way::Once, {&SM::gameOver}, 1},
    {SoundCue::ToyGiven, "UIcat_toy", kUi, Way::Once, {&SM::toyGiven}, 1},
    {SoundCue::CanTapped, "UIcan_touch2", kUi, Way::Once, {&SM::canTapped}, 1},
    {SoundCue::DragLoop, "UIcan_drag", kUi, Way::KeepLooping, {&SM::dragLoop}, 1},
    {SoundCue::SliceLoop, "UIcan_slice", kUi, Way::KeepLooping, {&SM::sliceLoop}, 1},
    {SoundCue::GaugeKnock0, "UIcan_gauge", kUi, Way::Once, {&SM::gaugeKnock0}, 1},
    {SoundCue::GaugeKnock1, "UIcan_gauge", kUi, Way::Once, {&SM::gaugeKnock1}, 1},
    {SoundCue::GaugeKnock2, "UIcan_gauge", kUi, Way::Once, {&SM::gaugeKnock2}, 1},
    {SoundCue::GaugeSilence, "UIcan_gauge", kUi, Way::Stop, {}, 0},
    {SoundCue::InterfaceStop, "stopUISound", kUi, Way::Stop, {}, 0},
    {SoundCue::CanOpened, "UIcan_open", kUi2, Way::OnceUnlooped, {&SM::canOpened}, 1},
    {SoundCue::PawMusic, "bgmCat_Hudle", kUi2, Way::RestartLooping, {&SM::pawMusic}, 1},
    {SoundCue::PawMusicStop, "stopUISound2", kUi2, Way::Stop, {}, 0},
    {SoundCue::MusicPause, "pausebgmIdle", kMusic, Way::Pause, {}, 0},
    {SoundCue::MusicResume, "unpausebgmIdle", kMusic, Way::Resume, {}, 0},
    {SoundCue::CatVoice1, "secat_voice1", kVoice, Way::Restart, {&SM::catVoice1}, 1},
    {SoundCue::CatVoice2, "secat_voice2", kVoice, Way::Restart, {&SM::catVoice2}, 1},
    {SoundCue::CatVoice3, "secat_voice3", kVoice, Way::Restart, {&SM::catVoice3}, 1},
    {SoundCue::CatAngry, "seCat_Angry", kVoice, Way::Once, {&SM::catAngry, &SM::catVoice3}, 2},
    {SoundCue::CatMeow, "seCat_Meow", kVoice, Way::Once, {&SM::catMeow0, &SM::catMeow1, &SM::catMeow2}, 3},
    {SoundCue::CatSad, "seCat_Sad", kVoice, Way::Once, {&SM::catSad, &SM::catVoice3}, 2},
};

// Checks that row i holds cue number i, since play indexes the table by the cue's number. The
// final count catches rows missing at the end: CatSad is number 26, so 27 rows are expected. A cue
// added after CatSad must take its place in that line.
constexpr bool tableInCueOrder() {
    int i = 0;
    for (const CueRow& r : kCues)
        if (static_cast<int>(r.cue) != i++) return false;
    return i == static_cast<int>(SoundCue::CatSad) + 1;
}
static_assert(tableInCueOrder(), "one row per cue, in SoundCue's order");

}  // namespace

// All four results share one journal name, so the dump shows that a knock was asked for but not
// which variant, nor that a number such as 3 only silenced the channel.
SoundCue gaugeKnock(int variant) {
    switch (variant) {
        case 0: return SoundCue::GaugeKnock0;
        case 1: return SoundCue::GaugeKnock1;
        case 2: return SoundCue::GaugeKnock2;
        default: return SoundCue::GaugeSilence;
    }
}

void SoundManager::play(SoundCue cue) {
    const CueRow& row = kCues[static_cast<size_t>(cue)];
    // Noted before the channel is looked up, so a cue is journaled even when its channel is
    // missing and nothing sounds.
    note(row.journalName);
    // A voice of several clips draws one even with its channel missing, so the random draws of
    // a game do not depend on which channels a scene wired.
    const int pick = row.clipCount > 1 ? world().random().rangeInclusive(0, row.clipCount - 1) : 0;
    plat::AudioSource* channel = (this->*row.channel).get();
    if (!channel) return;
    // Stays null for rows without clips; the stop, pause and resume cases below never read it.
    const std::string* clip = row.clipCount > 0 ? &(this->*row.clips[static_cast<size_t>(pick)]) : nullptr;
    switch (row.way) {
        case Way::Once:
            channel->stop();
            channel->clip = *clip;
            channel->playOneShot(*clip);
            break;
        case Way::OnceUnlooped:
            channel->stop();
            // PawMusic turns looping on for this same channel and no other row there turns it off.
            channel->setLoop(false);
            channel->clip = *clip;
            channel->playOneShot(*clip);
            break;
        case Way::Restart:
            channel->stop();
            // play() takes no clip and starts the channel's current one, so the clip has to be set
            // first.
            channel->clip = *clip;
            channel->play();
            break;
        case Way::RestartLooping:
            channel->stop();
            channel->clip = *clip;
            channel->setLoop(true);
            channel->play();
            break;
        case Way::KeepLooping:
            // The test is on the channel, not the clip: SliceLoop asked for while the drag loop
            // still plays leaves the drag loop running.
            if (channel->isPlaying()) return;
            channel->clip = *clip;
            channel->setLoop(true);
            channel->play();
            break;
        case Way::Stop: channel->stop(); break;
        case Way::Pause: channel->pause(); break;
        case Way::Resume: channel->resume(); break;
    }
}

void playSound(SoundCue cue) {
    // With no live manager the cue is not journaled either.
    if (SoundManager* s = SoundManager::soundManager.get()) s->play(cue);
}

// --- the journal

void SoundManager::note(const char* cueName) {
    // Making room before the append keeps the size at the limit: with 4096 names held, the next
    // cue drops the oldest and the count stays 4096.
    if (journal_.size() >= kCallJournalLimit) {
        journal_.erase(journal_.begin());
        // Warns once per overflow rather than on every further cue; taking the journal arms the
        // warning again.
        if (!journalOverflowLogged_) {
            plat::logWarning("sound call journal full: the oldest names are dropped until the next dump");
            journalOverflowLogged_ = true;
        }
    }
    journal_.emplace_back(cueName);
}

std::vector<std::string> SoundManager::takeCallJournal() {
    std::vector<std::string> out;
    // The swap hands over the names without copying them and leaves the journal empty for the next
    // cues.
    out.swap(journal_);
    journalOverflowLogged_ = false;
    return out;
}
