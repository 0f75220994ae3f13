/*
 * Turns chosen objects of the play screen into pixel boxes and returns them as one JSON object.
 * layoutSection finds the GameManager, takes the main control and the guest control from it, and
 * passes sprites to spriteBox and the front cat to faceBox; the dialog frame and the payout it
 * measures itself. World objects go through the world's worldToScreen, canvas objects through the
 * static canvasToScreen. Whatever is missing or hidden stays a default Json, which is null.
 */
#include "scenes/LayoutDump.h"

#include "guests/GuestCatControl.h"
#include "guests/GuestCatParts.h"
#include "play/MainGameControl.h"
#include "play/PlayFeedback.h"
#include "platform/Text.h"
#include "platform/DumpRegistry.h"
#include "platform/SkeletonAnimation.h"
#include "platform/Sprite.h"
#include "platform/World.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Grows to hold each point added. The extremes start inverted, so the first add sets all four:
// (30, 80) then (10, 90) gives [10, 80, 30, 90]. Call json() only after an add, since the starting
// values do not fit a long long.
struct ScreenBox {
    float left = std::numeric_limits<float>::max(), top = std::numeric_limits<float>::max();
    float right = std::numeric_limits<float>::lowest(), bottom = std::numeric_limits<float>::lowest();
    void add(plat::Vec2 p) {
        left = std::min(left, p.x);
        top = std::min(top, p.y);
        right = std::max(right, p.x);
        bottom = std::max(bottom, p.y);
    }
    plat::Json json() const {
        plat::Json j = plat::Json::array();
        for (float v : {left, top, right, bottom}) j.push(static_cast<long long>(std::lround(v)));
        return j;
    }
};

// Two opposite corners are enough because rotation is not taken into account, and ScreenBox sorts
// them whichever way y runs. A size of 200 at scale -0.5 gives a half extent of 50.
plat::Json spriteBox(const plat::World& w, const plat::SceneObject* o) {
    const auto* s = o ? o->getComponent<plat::Sprite>() : nullptr;
    if (!s || !o->activeInHierarchy()) return plat::Json();
    const plat::Vec2 scale = o->worldScale();
    const plat::Vec2 half{std::fabs(s->size.x * scale.x) / 2, std::fabs(s->size.y * scale.y) / 2};
    ScreenBox b;
    b.add(w.worldToScreen(o->worldPosition() - half));
    b.add(w.worldToScreen(o->worldPosition() + half));
    return b.json();
}

plat::Json faceBox(const plat::World& w, const GuestCatControl& guests) {
    const plat::SceneObject* cat = guests.frontCat();
    const auto* parts = cat ? cat->getComponent<GuestCatParts>() : nullptr;
    const plat::SceneObject* body = parts ? parts->body.get() : nullptr;
    const auto* rig = body ? body->getComponent<plat::SkeletonAnimation>() : nullptr;
    if (!rig || !rig->skeleton()) return plat::Json();
    const auto& bones = rig->skeleton()->bones();
    const auto pose = rig->pose();
    for (size_t i = 0; i < bones.size() && i < pose.size(); ++i) {
        if (bones[i].name != "head") continue;
        const plat::Vec2 h = bones[i].size * 0.5f;
        ScreenBox b;
        // The pose can turn the head, so all four corners count: a 100 by 100 head turned 45
        // degrees spans about 141 across, while two opposite corners alone could give zero width.
        for (plat::Vec2 c : {plat::Vec2{-h.x, -h.y}, plat::Vec2{h.x, -h.y}, plat::Vec2{h.x, h.y}, plat::Vec2{-h.x, h.y}})
            b.add(w.worldToScreen(pose[i].apply(c)));
        return b.json();
    }
    return plat::Json();
}

plat::Json layoutSection(plat::World& w) {
    plat::Json j = plat::Json::object();
    plat::SceneObject* gm = w.find("GameManager");
    const auto* control = gm ? gm->getComponent<MainGameControl>() : nullptr;
    const auto* guests = gm ? gm->getComponent<GuestCatControl>() : nullptr;
    j.set("frontCatFace", guests ? faceBox(w, *guests) : plat::Json());

    plat::Json can;
    // The first active candidate that yields a box wins; an active one without a sprite leaves can
    // null and the search goes on.
    if (control)
        for (const plat::ObjectRef& c : {control->cans.touch, control->cans.slice, control->cans.drag, control->cans.gauge, control->cans.pinata})
            if (c && c->activeInHierarchy() && can.isNull()) can = spriteBox(w, c.get());
    j.set("can", can);

    // The paw as drawn: the open paw over the closed one share a box; nothing while it rests.
    plat::Json paw;
    const plat::SceneObject* pawObject = guests ? guests->pawRoot.get() : nullptr;
    // childCount() > 1 must hold before child(1), the second child, is measured.
    if (pawObject && pawObject->alpha() > 0.f)
        for (const plat::ObjectRef& v : guests->pawVariants)
            if (v && v->activeInHierarchy() && v->childCount() > 1 && paw.isNull()) paw = spriteBox(w, v->child(1));
    j.set("paw", paw);

    plat::Json frame;
    if (const plat::SceneObject* popup = control ? control->gameOverDialog.popup.get() : nullptr)
        if (const plat::SceneObject* back = popup->child("Back"); back && back->activeInHierarchy()) {
            const plat::Vec2 scale = back->worldScale();
            const plat::Vec2 half{back->size().x * scale.x / 2, back->size().y * scale.y / 2};
            ScreenBox b;
            b.add(plat::World::canvasToScreen(back->worldPosition() - half));
            b.add(plat::World::canvasToScreen(back->worldPosition() + half));
            frame = b.json();
        }
    j.set("gameOverFrame", frame);

    // The rising payout while it shows: its text and its box.
    plat::Json payout, payoutBox;
    // Text and box are filled together, so they are either both set or both null.
    const PlayFeedback* fx = control ? control->feedback.get() : nullptr;
    if (const plat::Text* t = fx ? fx->payoutText.get() : nullptr; t && t->object().activeInHierarchy()) {
        const plat::SceneObject& o = t->object();
        const plat::Vec2 scale = o.worldScale();
        const plat::Vec2 half{o.size().x * scale.x / 2, o.size().y * scale.y / 2};
        ScreenBox b;
        b.add(plat::World::canvasToScreen(o.worldPosition() - half));
        b.add(plat::World::canvasToScreen(o.worldPosition() + half));
        payout = plat::Json(t->text);
        payoutBox = b.json();
    }
    j.set("payoutText", payout);
    j.set("payoutBox", payoutBox);
    return j;
}

}  // namespace

void registerLayoutDumpSections() { plat::DumpRegistry::add("layout", layoutSection); }
