/*
 * Plays the game's sounds on four channels, reached through one static handle. At the start the
 * saved volumes go into the bars; from then on each frame carries every wired bar's value to its
 * channels and back into the options record. A play operation notes its name in a bounded journal,
 * then works on its channel, mostly through three helpers that differ in how they treat a channel
 * already sounding. A channel or bar that is not set is skipped, and the call is still noted.
 */
#include "shell/SoundManager.h"

#include "platform/AudioSource.h"
#include "platform/Bar.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "state/PlayerData.h"

plat::ComponentRef<SoundManager> SoundManager::soundManager;

void SoundManager::awake() {
    // The first instance to wake claims the handle; one that finds another live instance there
    // destroys its own object, so the handle keeps pointing at the earlier one.
    if (!soundManager) {
        soundManager = plat::ComponentRef<SoundManager>(this);
    } else if (soundManager.get() != this) {
        world().destroy(object().ref());
    }
    world().keepAcrossLoads(object().ref());
}

void SoundManager::start() {
    BGM = object().getComponentRef<plat::AudioSource>();
    // The bars must get the saved volumes before the first update(), which copies the bars back
    // into the options and would otherwise overwrite the player's settings with the bars' initial
    // values.
    const Option& o = PlayerData::getOption();
    if (auto* s = bgmSlider.get()) s->setValue(o.bgmVol);
    if (auto* s = UISlider.get()) s->setValue(o.uiseVol);
    if (auto* s = seSlider.get()) s->setValue(o.seVol);
}

void SoundManager::update() {
    // The bars are the only source of the volumes; the options record follows them so the
    // per-frame save keeps what the player set.
    Option& o = PlayerData::getOption();
    // Without its bar, a channel's volume and its saved option both stay as they are.
    if (auto* s = bgmSlider.get()) {
        bgmVol = s->value();
        if (auto* c = BGM.get()) c->setVolume(bgmVol);
        o.bgmVol = bgmVol;
    }
    // One bar drives both interface channels, so the paw music on uiSound2 follows this volume and
    // not the music bar.
    if (auto* s = UISlider.get()) {
        UIVol = s->value();
        if (auto* c = uiSound.get()) c->setVolume(UIVol);
        if (auto* c = uiSound2.get()) c->setVolume(UIVol);
        o.uiseVol = UIVol;
    }
    if (auto* s = seSlider.get()) {
        seVol = s->value();
        if (auto* c = seSound.get()) c->setVolume(seVol);
        o.seVol = seVol;
    }
}

// --- channel helpers

void SoundManager::once(plat::AudioSource* channel, const std::string& clip) {
    if (!channel) return;
    channel->stop();
    channel->clip = clip;
    channel->playOneShot(clip);
}

// Unlike once(), this plays the channel's assigned clip through play() and not as a one-shot.
void SoundManager::restart(plat::AudioSource* channel, const std::string& clip) {
    if (!channel) return;
    channel->stop();
    channel->clip = clip;
    channel->play();
}

void SoundManager::keepLooping(plat::AudioSource* channel, const std::string& clip) {
    // The test is for any sound, not for this clip: if a click is still sounding, the loop starts
    // only on a later call, and a running drag loop is not replaced by the slice loop until the
    // channel is stopped.
    if (!channel || channel->isPlaying()) return;
    channel->clip = clip;
    channel->setLoop(true);
    channel->play();
}

void SoundManager::note(const char* operation) {
    // The oldest name goes before the new one is added, so the size stays at 4096 once reached.
    // The warning is logged once, not per dropped name, until the journal is taken.
    if (journal_.size() >= kCallJournalLimit) {
        journal_.erase(journal_.begin());
        if (!journalOverflowLogged_) {
            plat::logWarning("sound call journal full: the oldest names are dropped until the next dump");
            journalOverflowLogged_ = true;
        }
    }
    journal_.emplace_back(operation);
}

std::vector<std::string> SoundManager::takeCallJournal() {
    std::vector<std::string> out;
    // The swap hands the names over without copying them and leaves the journal empty for the next
    // take.
    out.swap(journal_);
    journalOverflowLogged_ = false;
    return out;
}

// --- interface channel

void SoundManager::UIbut_click() { note("UIbut_click"); once(uiSound.get(), but_click); }
void SoundManager::UIget_coin() { note("UIget_coin"); once(uiSound.get(), get_coin); }
void SoundManager::UIcan_fail() { note("UIcan_fail"); once(uiSound.get(), can_fail); }
void SoundManager::UIstore_can_open() { note("UIstore_can_open"); once(uiSound.get(), store_can_open); }
void SoundManager::UIcan_touch() { note("UIcan_touch"); once(uiSound.get(), can_touch); }
void SoundManager::UIstore_upgrade() { note("UIstore_upgrade"); once(uiSound.get(), store_upgrade); }
void SoundManager::UIcat_gameover() { note("UIcat_gameover"); once(uiSound.get(), cat_gameover); }
void SoundManager::UIcat_toy() { note("UIcat_toy"); once(uiSound.get(), cat_toy); }
void SoundManager::UIcan_drag() { note("UIcan_drag"); keepLooping(uiSound.get(), can_drag); }
void SoundManager::UIcan_slice() { note("UIcan_slice"); keepLooping(uiSound.get(), can_slide); }
void SoundManager::UIcan_touch2() { note("UIcan_touch2"); once(uiSound.get(), can_touch2); }

void SoundManager::UIcan_gauge(int num) {
    note("UIcan_gauge");
    auto* channel = uiSound.get();
    if (!channel) return;
    // Gauge steps 0 to 2 have a clip each; any other number, such as 3 or -1, just silences the
    // channel.
    switch (num) {
        case 0: once(channel, can_gauge00); break;
        case 1: once(channel, can_gauge01); break;
        case 2: once(channel, can_gauge02); break;
        default: channel->stop(); break;
    }
}

void SoundManager::stopUISound() {
    note("stopUISound");
    if (auto* c = uiSound.get()) c->stop();
}

// --- second interface channel

void SoundManager::UIcan_open() {
    note("UIcan_open");
    auto* channel = uiSound2.get();
    if (!channel) return;
    channel->stop();
    // The paw music may have left this channel looping.
    channel->setLoop(false);
    channel->clip = can_open;
    channel->playOneShot(can_open);
}

void SoundManager::stopUISound2() {
    note("stopUISound2");
    if (auto* c = uiSound2.get()) c->stop();
}

// Starts the clip afresh on each call, unlike keepLooping(), so it is meant to be called once and
// not on every held frame. It loops until stopUISound2() or UIcan_open() cuts it off.
void SoundManager::bgmCat_Hudle() {
    note("bgmCat_Hudle");
    auto* channel = uiSound2.get();
    if (!channel) return;
    channel->stop();
    channel->clip = Cat_Hudle;
    channel->setLoop(true);
    channel->play();
}

// --- music channel

void SoundManager::pausebgmIdle() {
    note("pausebgmIdle");
    if (auto* c = BGM.get()) c->pause();
}

void SoundManager::unpausebgmIdle() {
    note("unpausebgmIdle");
    if (auto* c = BGM.get()) c->resume();
}

// --- cat voices

void SoundManager::secat_voice1() { note("secat_voice1"); restart(seSound.get(), cat_voice1); }
void SoundManager::secat_voice2() { note("secat_voice2"); restart(seSound.get(), cat_voice2); }
void SoundManager::secat_voice3() { note("secat_voice3"); restart(seSound.get(), cat_voice3); }

void SoundManager::seCat_Angry() {
    note("seCat_Angry");
    // A draw of 0 plays Cat_Angry and 1 plays cat_voice3, which seCat_Sad() also uses as its
    // alternative.
    const bool hiss = world().random().rangeInclusive(0, 1) == 0;
    once(seSound.get(), hiss ? Cat_Angry : cat_voice3);
}

void SoundManager::seCat_Meow() {
    note("seCat_Meow");
    // The range includes both ends, so the draw is 0, 1 or 2, and the default branch stands for 2.
    switch (world().random().rangeInclusive(0, 2)) {
        case 0: once(seSound.get(), Cat_Meow00); break;
        case 1: once(seSound.get(), Cat_Meow01); break;
        default: once(seSound.get(), Cat_Meow02); break;
    }
}

void SoundManager::seCat_Sad() {
    note("seCat_Sad");
    const bool whimper = world().random().rangeInclusive(0, 1) == 0;
    once(seSound.get(), whimper ? Cat_Sad : cat_voice3);
}
