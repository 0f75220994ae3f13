// The answers "GameScene" gives to the player's actions, built over the areas the other builders
// made: the paid can's rising "+N냥" and its coins flying to the gold pill, the heart breaking on
// the hearts pill, the pinata's damage stages, the guide hands that act out each can's gesture,
// and the treat and toy icons flying from their buttons. Everything here only draws: the
// components it wires are told of an outcome after the game has settled it.
//
// It runs last, so it finds the objects it decorates by their names once, here in the builder.
#include "scenes/DrawingOrders.h"
#include "scenes/GameSceneContext.h"
#include "scenes/SceneBuild.h"

#include "guests/GuestCatControl.h"
#include "guests/TreatFeedback.h"
#include "play/MainGameControl.h"
#include "play/PinataLook.h"
#include "play/PlayFeedback.h"
#include "platform/Animator.h"
#include "platform/Bar.h"
#include "platform/Bump.h"
#include "platform/Flight.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "platform/World.h"

#include <array>
#include <string>
#include <vector>

namespace {

using drawing::kFeedbackOrder;

constexpr int kCoins = 4;

plat::AnimKey at(float t) {
    plat::AnimKey k;
    k.time = t;
    return k;
}
plat::AnimKey moveKey(float t, plat::Vec2 p, float scale = 1.f, float alpha = 1.f) {
    plat::AnimKey k = at(t);
    k.position = p;
    k.scale = plat::Vec2{scale, scale};
    k.alpha = alpha;
    return k;
}

// The position of `obj` in the canvas' pixels (canvas objects are placed in them, unscaled).
plat::Vec2 canvasPoint(const plat::SceneObject* obj) { return obj ? obj->worldPosition() : plat::Vec2{}; }

plat::SceneObject* need(plat::World& world, const std::string& path) {
    plat::SceneObject* o = world.find(path);
    if (!o) plat::logWarning("feedback: no " + path + " to decorate");
    return o;
}

// ---- the paid can and the lost heart

void buildPayout(plat::World& world, plat::SceneObject& root, PlayFeedback& fx, plat::Vec2 can) {
    // The text rises from the top of the can and fades; its holder keeps the animator, as an
    // object cannot show itself again.
    auto& holder = build::node(root, "PayoutFx", {can.x, can.y + 190.f}, {0.f, 0.f});
    auto& text = build::text(holder, "PayoutText", {0.f, 0.f}, {260.f, 100.f}, "",
                             {.size = palette::text::kStage, .color = palette::kGoldInk, .fit = true});
    text.bold = true;
    // On a pill of its own, so it reads over the can and any map.
    build::addImage(text.object(), "Images/UI/HudPill", build::Presses::PassThrough);
    text.object().setActive(false);
    auto& anim = holder.addComponent<plat::Animator>();
    plat::AnimClip idle;
    idle.target = "PayoutText";
    idle.keys = {at(0.f)};
    idle.keys[0].active = false;
    anim.addState(PlayFeedback::kIdle, idle);
    plat::AnimClip rise;
    rise.target = "PayoutText";
    rise.length = 0.8f;
    rise.keys = {moveKey(0.f, {0.f, 0.f}, 0.7f, 0.f), moveKey(0.1f, {0.f, 30.f}, 1.15f, 1.f),
                 moveKey(0.2f, {0.f, 50.f}, 1.f, 1.f), moveKey(0.5f, {0.f, 110.f}, 1.f, 1.f),
                 moveKey(0.75f, {0.f, 150.f}, 1.f, 0.f)};
    rise.keys.front().active = true;
    plat::AnimKey gone = at(0.8f);
    gone.active = false;
    rise.keys.push_back(gone);
    anim.addState(PlayFeedback::kRise, rise);
    fx.payoutText = &text;
    fx.payoutRise = &anim;

    plat::SceneObject* goldIcon = need(world, "Canvas/PlayHud/GoldPill/Icon");
    plat::SceneObject* goldPill = need(world, "Canvas/PlayHud/GoldPill");
    fx.coinsFrom = {can.x, can.y + 80.f};
    fx.coinsTo = canvasPoint(goldIcon);
    for (int i = 0; i < kCoins; ++i) {
        auto& coin = build::image(root, "Coin" + std::to_string(i), fx.coinsFrom, {64.f, 64.f}, "Images/Item/Gold",
                                  build::Presses::PassThrough)
                         .object();
        auto& flight = coin.addComponent<plat::Flight>();
        flight.seconds = 0.5f;
        flight.arc = 140.f + 50.f * static_cast<float>(i % 2);
        flight.endScale = 0.9f;
        coin.setActive(false);
        fx.coins.emplace_back(&flight);
    }
    if (goldPill) {
        auto& bump = goldPill->addComponent<plat::Bump>();
        bump.seconds = 0.25f;
        bump.amount = 0.1f;
        fx.goldBump = &bump;
    }
}

void buildHeartBreak(plat::World& world, PlayFeedback& fx) {
    plat::SceneObject* pill = need(world, "Canvas/PlayHud/LifePill");
    if (!pill) return;
    // Over the heart the hearts text begins with.
    constexpr plat::Vec2 heart{-66.f, 0.f};
    auto& holder = build::node(*pill, "HeartBreak", {0.f, 0.f}, {0.f, 0.f});
    for (int side = 0; side < 2; ++side) {
        const float dir = side == 0 ? -1.f : 1.f;
        auto& half = build::image(holder, side == 0 ? "Left" : "Right", heart, {64.f, 64.f},
                                  side == 0 ? "Images/Effect/HeartHalfLeft" : "Images/Effect/HeartHalfRight",
                                  build::Presses::PassThrough)
                         .object();
        half.setAlpha(0.f);
        auto& anim = half.addComponent<plat::Animator>();
        plat::AnimClip idle;
        idle.keys = {moveKey(0.f, heart, 1.f, 0.f)};
        anim.addState(PlayFeedback::kIdle, idle);
        // Swells over the heart, cracks, and the halves part, tip and fall away.
        const auto p = [&](float dx, float dy) { return plat::Vec2{heart.x + dir * dx, heart.y + dy}; };
        plat::AnimClip brk;
        brk.length = 0.75f;
        brk.keys = {moveKey(0.f, p(0, 0), 1.0f, 1.f),   moveKey(0.12f, p(0, 6), 1.45f, 1.f),
                    moveKey(0.22f, p(2, 6), 1.35f, 1.f), moveKey(0.34f, p(16, 0), 1.3f, 1.f),
                    moveKey(0.75f, p(44, -70), 1.1f, 0.f)};
        anim.addState(PlayFeedback::kBreak, brk);
        fx.heartHalves[static_cast<size_t>(side)] = &anim;
    }
}

// ---- the pinata

void buildPinataLook(MainGameControl& control) {
    plat::SceneObject* pinata = control.cans.pinata.get();
    plat::SceneObject* slider = control.progressBar.get();
    if (!pinata || !slider) return;
    auto& look = pinata->addComponent<PinataLook>();
    look.bar = slider->getComponent<plat::Bar>();
    look.picture = pinata->getComponent<plat::Sprite>();
    look.stages = {"Images/Can/PinataCan", "Images/Can/PinataCanHit1", "Images/Can/PinataCanHit2"};
}

// ---- the guide hands

// The guide hand's fingertip, from the centre of its 200 x 200 picture (reference px, y up).
constexpr plat::Vec2 kFingertip{-10.f, 84.f};

plat::Vec2 local(const plat::SceneObject* o) { return o ? o->localPosition() : plat::Vec2{}; }

// A key that puts the fingertip (not the picture's centre) at `tip`.
plat::AnimKey tipKey(float t, plat::Vec2 tip, float scale = 1.f, float alpha = 1.f) {
    return moveKey(t, tip - kFingertip * scale, scale, alpha);
}

void addHand(plat::SceneObject* guide, plat::AnimClip clip) {
    if (!guide) return;
    build::sprite(*guide, "Hand", {0.f, 0.f}, {200.f, 200.f}, "Images/Can/GuideHand");
    clip.target = "Hand";
    clip.loop = true;
    guide->addComponent<plat::Animator>().addState("Gesture", std::move(clip));
}

// A press: the fingertip comes down on the point a little smaller (pressed), and lifts off.
constexpr float kPressed = 0.88f;
constexpr plat::Vec2 kLift{14.f, 34.f};

// One press on `at`, looped: down by `down` s, held until `up`, lifted by `lifted`, over `length`.
plat::AnimClip pressClip(plat::Vec2 at, float down, float up, float lifted, float length) {
    plat::AnimClip c;
    c.length = length;
    c.keys = {tipKey(0.f, at + kLift), tipKey(down, at, kPressed), tipKey(up, at, kPressed), tipKey(lifted, at + kLift)};
    return c;
}

void buildGuideHands(MainGameControl& control) {
    const std::array<plat::SceneObject*, 5> displays = control.canDisplays();
    const auto guide = [&](int type) { return control.cans.guides[static_cast<size_t>(type - 1)].get(); };

    // Tap: down on the ring and up again.
    if (plat::SceneObject* touch = displays[0]) {
        addHand(guide(MainGameControl::touch), pressClip(local(touch->child("Ring")), 0.25f, 0.4f, 0.65f, 0.9f));
    }
    // Slice: press on the ring, slide to the star, let go.
    if (plat::SceneObject* slice = displays[1]) {
        const plat::SceneObject* ringHolder = control.sliceParts.ring.get();
        const plat::Vec2 from = local(ringHolder ? ringHolder->child("Ring") : nullptr);
        const plat::Vec2 to = local(slice->child("SliceEndPoint"));
        plat::AnimClip c;
        c.length = 1.5f;
        c.keys = {tipKey(0.f, from + kLift, 1.f, 0.f), tipKey(0.15f, from + kLift), tipKey(0.3f, from, kPressed),
                  tipKey(1.0f, to, kPressed),         tipKey(1.15f, to + kLift),   tipKey(1.4f, to + kLift, 1.f, 0.f)};
        addHand(guide(MainGameControl::slice), c);
    }
    // Drag: through the ten points in order without lifting.
    if (plat::SceneObject* drag = displays[2]) {
        std::vector<plat::Vec2> points;
        for (size_t k = 1; k <= MainGameControl::kDragPoints; ++k)
            if (const plat::SceneObject* p = drag->child("DragPoint" + std::to_string(k))) points.push_back(local(p));
        if (!points.empty()) {
            plat::AnimClip c;
            constexpr float step = 0.16f;
            float t = 0.3f;
            c.keys = {tipKey(0.f, points.front() + kLift, 1.f, 0.f), tipKey(0.15f, points.front() + kLift)};
            for (const plat::Vec2& p : points) {
                c.keys.push_back(tipKey(t, p, kPressed));
                t += step;
            }
            c.keys.push_back(tipKey(t + 0.1f, points.back() + kLift));
            c.keys.push_back(tipKey(t + 0.35f, points.back() + kLift, 1.f, 0.f));
            c.length = t + 0.45f;
            addHand(guide(MainGameControl::drag), c);
        }
    }
    // Gauge: tap, tap, tap on the body.
    if (plat::SceneObject* gauge = displays[3]) {
        const plat::Vec2 body = local(gauge->child("Body")) + plat::Vec2{0.f, 10.f};
        addHand(guide(MainGameControl::gauge), pressClip(body, 0.12f, 0.2f, 0.45f, 0.45f));
    }
    // Pinata: fast taps, here and there.
    if (plat::SceneObject* pinata = displays[4]) {
        const plat::Vec2 bound = local(pinata->child("Bound"));
        const plat::Vec2 a = bound + plat::Vec2{-60.f, 40.f};
        const plat::Vec2 b = bound + plat::Vec2{70.f, -30.f};
        plat::AnimClip c;
        c.length = 0.6f;
        c.keys = {tipKey(0.f, a + kLift),   tipKey(0.08f, a, kPressed), tipKey(0.15f, a + kLift),
                  tipKey(0.3f, b + kLift),  tipKey(0.38f, b, kPressed), tipKey(0.45f, b + kLift),
                  tipKey(0.6f, a + kLift)};
        addHand(guide(MainGameControl::pinata), c);
    }
}

// ---- the toy and the treats

void buildTreatFlights(GameSceneContext& ctx, plat::SceneObject& canvas, GuestCatControl& guests) {
    plat::World& world = ctx.world;
    struct Icon {
        const char* button;
        const char* picture;
    };
    static constexpr std::array<Icon, TreatFeedback::kButtons> kIcons{{{"ItemButton", "Images/Item/catToy"},
                                                                       {"ItemButton2", "Images/Item/GoldChuhr"},
                                                                       {"ItemButton3", "Images/Item/GoldChuhr2"},
                                                                       {"ItemButtonDiaCh", "Images/Item/GreatChuhr"}}};
    auto& root = build::node(canvas, "TreatFeedback", {0.f, 0.f}, {0.f, 0.f});
    root.setDrawingOrder(kFeedbackOrder);
    auto& fx = root.addComponent<TreatFeedback>();
    for (size_t i = 0; i < kIcons.size(); ++i) {
        const plat::SceneObject* button = need(world, std::string("Canvas/") + kIcons[i].button + "/Icon");
        fx.from[i] = canvasPoint(button);
        auto& icon = build::image(root, std::string("Fly") + kIcons[i].button, fx.from[i], {140.f, 140.f},
                                  kIcons[i].picture, build::Presses::PassThrough)
                         .object();
        auto& flight = icon.addComponent<plat::Flight>();
        const bool wand = i == 0;
        flight.seconds = wand ? 0.8f : 0.55f;
        flight.arc = wand ? 60.f : 180.f;
        flight.endScale = wand ? 1.f : 0.6f;
        icon.setActive(false);
        fx.icons[i] = &flight;
    }
    // The cats stand in the queue behind the counter; their faces are about here.
    fx.queueY = -40.f;
    fx.slotX = &GuestCatControl::slotX;
    fx.paw = guests.pawRoot;
    guests.feedback = &fx;
}

}  // namespace

void buildFeedback(GameSceneContext& ctx) {
    plat::World& world = ctx.world;
    plat::SceneObject* gm = ctx.gameManager.get();
    plat::SceneObject* canvas = ctx.mainCanvas.get();
    MainGameControl* control = gm ? gm->getComponent<MainGameControl>() : nullptr;
    GuestCatControl* guests = gm ? gm->getComponent<GuestCatControl>() : nullptr;
    if (!control || !guests || !canvas) return;

    auto& root = build::node(*canvas, "Feedback", {0.f, 0.f}, {0.f, 0.f});
    root.setDrawingOrder(kFeedbackOrder);
    auto& fx = root.addComponent<PlayFeedback>();
    const plat::SceneObject* can = control->cans.holder.get();
    buildPayout(world, root, fx, can ? can->worldPosition() * plat::kPixelsPerUnit : plat::Vec2{});
    buildHeartBreak(world, fx);
    control->feedback = &fx;

    buildPinataLook(*control);
    buildGuideHands(*control);
    buildTreatFlights(ctx, *canvas, *guests);
}
