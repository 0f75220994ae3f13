#include "state/PlayerData.h"

#include "platform/SceneObject.h"
#include "platform/World.h"
#include "state/CatRoster.h"
#include "state/SaveCodec.h"
#include "state/StateDump.h"

void PlayerData::awake() {
    if (!instance) {
        instance = this;
    } else if (instance.get() != this) {
        // A copy from a later scene: the first store stays the only one.
        world().destroy(object().ref());
        world().time().setTargetFrameRate(60);
        return;
    }
    // The look for a file replaced behind the game's back runs on game time, at most once a
    // second of it per file.
    writer_ = state::SaveWriter([w = &world()] { return w->time().time(); });
    world().keepAcrossLoads(object().ref());
    world().time().setTargetFrameRate(60);
    state::registerProfileDump();
}

void PlayerData::start() {
    // A duplicate is destroyed at the end of the frame it woke in; it must not build the roster
    // a second time before that.
    if (instance.get() != this) return;
    catData = state::buildCatRoster();
    cats.clear();
    for (size_t i = 0; i < catData.size(); ++i) cats.emplace_back();
    Load();
    Save();
}

void PlayerData::Load() {
    plat::App& app = world().app();
    for (const char* file : {state::kPlayerFile, state::kOptionFile, state::kCatsFile})
        state::removeStaleTemporaries(app.dataPath(file));
    if (auto loaded = state::loadSaveFile(app.dataPath(state::kPlayerFile), state::decodePlayer)) {
        Player& p = *loaded;
        state::FlagList coupon = p.coupon;
        // The coupon check reads entry 0 and later coupons entries 1 and 2: a shorter list from
        // an older file gets the missing entries as not redeemed.
        while (coupon.size() < 3) coupon.add(false);
        player.Load(p.Gold, p.Dia, p.getTotalGold(), p.getTotalDia(), p.Life, p.maxLife, p.exp,
                    p.awareness, p.achRate, p.resetGameFlag, p.stage, p.catNum, p.maxCatNum,
                    p.curCan, p.totalCan, p.bestCan, p.newPlayer, p.failCan, p.brokenheart,
                    p.tablecloth, p.curMap, p.curDay, p.tutorial, std::move(coupon));
    }
    if (auto loaded = state::loadSaveFile(app.dataPath(state::kOptionFile), state::decodeOption)) {
        const Option& o = *loaded;
        option.Load(o.bgmVol, o.seVol, o.uiseVol, o.vib, o.uiGuide);
    }
    if (auto loaded = state::loadSaveFile(app.dataPath(state::kCatsFile), state::decodeCats)) {
        // Paired by roster index; a shorter file (an older, smaller roster) leaves the rest at
        // their defaults, and entries beyond the roster are ignored.
        for (size_t i = 0; i < cats.size() && i < loaded->size(); ++i) cats[i].Load((*loaded)[i]);
    }
}

void PlayerData::Save() {
    plat::App& app = world().app();
    const state::SaveDirectory& dir = dir_.at(app.dataDir());
    const auto path = [&app](const char* file) { return app.dataPath(file); };
    playerFile_.save(writer_, dir, path, player);
    optionFile_.save(writer_, dir, path, option);
    catsFile_.save(writer_, dir, path, cats);
}

void PlayerData::resetStorage() {
    instance.reset();
    player = Player{};
    catData.clear();
    cats.clear();
    option = Option{};
}

void PlayerData::onApplicationQuit() {
    // Only the instance owns the files; a copy that is about to destroy itself writes nothing.
    if (instance.get() == this) Save();
}
