#pragma once
// A real "GameScene" on the headless backend for the play scenarios: a fresh data directory and
// fresh store records per test, a profile prepared before the scene starts, and helpers that
// drive the pointer onto the tagged colliders as a player's finger would.
#include "scenarios/GameSceneFixture.h"
#include "guests/GuestCatControl.h"
#include "play/MainGameControl.h"
#include "play/MainGameManager.h"
#include "platform/Bar.h"
#include "platform/Collider.h"
#include "platform/Text.h"
#include "platform/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace playtest {

class PlayScene : public scenetest::GameSceneFixture {
public:
    // `name` picks the data directory; a returning player with five hearts unless changed
    // through player() before start().
    explicit PlayScene(const std::string& name, uint64_t seed = 7) : GameSceneFixture("play_" + name, seed, false) {
        returningPlayer();
    }

    // Keeps the data directory and the records of a previous scene (an application restart).
    PlayScene(const std::string& name, uint64_t seed, bool keepData)
        : GameSceneFixture("play_" + name, seed, keepData) {}

    MainGameManager& manager() const { return *gm()->getComponent<MainGameManager>(); }
    MainGameControl& control() const { return *gm()->getComponent<MainGameControl>(); }
    GuestCatControl& guests() const { return *gm()->getComponent<GuestCatControl>(); }

    // Until a serving of some type is set up and its play loop takes taps (after the lead-in).
    bool waitForServing(double seconds = 10.0) {
        if (!runUntil([&] { return control().servedCan() != 0 && control().playRunning(); }, seconds)) return false;
        backend.runSeconds(0.55);
        return true;
    }

    // Every can type open, so the draw can give any of them.
    static void unlockAll() {
        for (CanData& c : cans()) c.openFlag = true;
    }

    // The centre of the visible collider with that tag (fails the test when there is none).
    plat::Vec2 tagCenter(const std::string& tag) const {
        for (plat::SceneObject* o : world.findAllWithTag(tag))
            if (o->activeInHierarchy())
                if (auto* c = o->getComponent<plat::Collider>()) return c->worldCenter();
        ADD_FAILURE() << "no visible collider tagged " << tag;
        return {};
    }

    void tapTag(const std::string& tag) {
        backend.tapWorld(tagCenter(tag));
        backend.runFrames(2);
    }
    void pressTag(const std::string& tag) {
        backend.pressWorld(tagCenter(tag));
        backend.runFrames(1);
    }
    void moveTag(const std::string& tag) {
        backend.moveWorld(tagCenter(tag));
        backend.runFrames(1);
    }
    void moveTo(plat::Vec2 w) {
        backend.moveWorld(w);
        backend.runFrames(1);
    }
    void release() {
        backend.release();
        backend.runFrames(1);
    }

    // The can type's winning gesture on the centres of its tagged targets. The drag starts by
    // pressing `dragFrom` (the lid, or the first point itself) and then passes every point.
    void playWinningGesture(int type, const std::string& dragFrom = "DragCanLid") {
        switch (type) {
            case MainGameControl::touch: tapTag("CanRing"); break;
            case MainGameControl::slice:
                pressTag("CanRing");
                moveTo({0.f, -5.f});
                moveTag("SliceEndPoint");
                release();
                break;
            case MainGameControl::drag:
                pressTag(dragFrom);
                for (int k = dragFrom == "DragPoint1" ? 2 : 1; k <= 10; ++k) moveTag("DragPoint" + std::to_string(k));
                release();
                break;
            case MainGameControl::gauge:
                for (int i = 0; i < 10; ++i) tapTag("CanBody");
                break;
            case MainGameControl::pinata: {
                const int taps = static_cast<int>(bar().maxValue());
                for (int i = 0; i < taps; ++i) tapTag("PinataBound");
                break;
            }
            default: break;
        }
    }

    std::string text(const plat::ComponentRef<plat::Text>& t) const { return t ? t->text : std::string("<none>"); }
    bool visible(const plat::ObjectRef& o) const { return o && o->activeInHierarchy(); }
    bool gameOverShown() const { return visible(control().gameOverDialog.popup); }
    plat::Bar& bar() const { return *control().progressBar->getComponent<plat::Bar>(); }

private:
    plat::SceneObject* gm() const {
        plat::SceneObject* o = world.find("GameManager");
        EXPECT_NE(o, nullptr);
        return o;
    }
};

inline bool contains(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

}  // namespace playtest
