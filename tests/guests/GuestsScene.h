#pragma once
// Helpers for the guest scenarios on the real "GameScene": the queue's cats, their rigs, the paw
// and a way to drive the queue directly with the stage flow held back.
#include "scenarios/PlayScene.h"

#include "platform/Random.h"
#include "platform/SkeletonAnimation.h"
#include "state/Items.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace gueststest {

using playtest::PlayScene;

// The cats of the queue, front first.
inline std::vector<plat::SceneObject*> queue(PlayScene& s) {
    std::vector<plat::SceneObject*> out;
    if (plat::SceneObject* q = s.guests().queueObject.get())
        for (size_t i = 0; i < q->childCount(); ++i)
            if (!q->child(i)->pendingDestroy()) out.push_back(q->child(i));
    return out;
}

inline plat::AnimationState& body(plat::SceneObject* cat) {
    return cat->child(0)->getComponent<plat::SkeletonAnimation>()->state();
}
inline plat::SceneObject* overlay(plat::SceneObject* cat) { return cat->child(1); }
inline plat::AnimationState& overlayRig(plat::SceneObject* cat) {
    return overlay(cat)->getComponent<plat::SkeletonAnimation>()->state();
}

inline bool inSlot(plat::SceneObject* cat, int k) {
    return std::fabs(cat->localPosition().x - GuestCatControl::slotX(k)) < 1.f &&
           cat->localPosition().y == -55.f;
}

inline plat::SceneObject* paw(PlayScene& s) { return s.guests().pawRoot.get(); }
inline float pawY(PlayScene& s) { return paw(s)->worldPosition().y; }

// The stage flow never deals: the queue moves only when a test says so. The sequences are
// started on the components that own them in the game (the queue's on the stage flow).
inline void holdStageFlow(PlayScene& s) {
    s.manager().stopAllSequences();
    s.control().stopAllSequences();
}

inline void bringGuests(PlayScene& s, int curCat, int totalCatNum) {
    s.manager().startSequence(s.guests().settingGuest(curCat, totalCatNum));
}

inline void sendOut(PlayScene& s, int num) { s.control().startSequence(s.guests().walkOutGuests(num)); }

inline bool settle(PlayScene& s, double seconds = 10.0) {
    return s.runUntil([&] { return s.guests().queueSettled(); }, seconds);
}

// Brings in exactly these cats, front first, through the queue's own draw: every visit is one
// uniform draw over the cat templates, so the game's random source is seeded with the first seed
// whose draws are these cats. Needs the stage flow held and an empty queue; true once the cats
// stand in the queue in that order.
inline bool bringTheseCats(PlayScene& s, const std::vector<int>& cats) {
    const int templates = static_cast<int>(s.guests().catTemplates().size());
    for (uint64_t seed = 1; seed < 50'000'000; ++seed) {
        plat::Random draw(seed);
        bool same = true;
        for (size_t i = 0; same && i < cats.size(); ++i) same = draw.rangeExclusive(0, templates) == cats[i];
        if (!same) continue;
        s.world.random().setSeed(seed);
        bringGuests(s, 0, static_cast<int>(cats.size()));
        return settle(s) && s.guests().catNumbers() == cats;
    }
    return false;
}

inline Items& item(const std::string& name) { return PlayScene::item(name); }

inline plat::Button& button(PlayScene& s, const std::string& name) {
    return *s.world.find(name)->getComponent<plat::Button>();
}
inline std::string buttonText(PlayScene& s, const std::string& name) {
    return s.world.find(name)->child("Text")->getComponent<plat::Text>()->text;
}

}  // namespace gueststest
