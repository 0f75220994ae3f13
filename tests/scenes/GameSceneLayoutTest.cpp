// The staging of "GameScene" at the reference screen (1080 x 1920, headless): the cat being served
// stands right behind the can, no picture of the screen covers a cat's face, and the paw is drawn
// where it is hit and reaches the can.
//
// Boxes are screen boxes in reference pixels (y down). A cat's face box is the box of its head
// picture as posed now: the rig's "head" bone with the picture it carries (2.2 x 1.8 rig units,
// ears and whiskers' tips aside), taken through the bone's world transform.
#include "guests/GuestsScene.h"

#include "platform/Bar.h"
#include "platform/BoxCollider.h"
#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/SkeletonAnimation.h"
#include "platform/Sprite.h"
#include "platform/Text.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using gueststest::PlayScene;
using gueststest::queue;

namespace {

struct Box {
    float left, top, right, bottom;
    bool intersects(const Box& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
    bool overlapsHorizontally(const Box& o) const { return left < o.right && o.left < right; }
    float width() const { return right - left; }
    float height() const { return bottom - top; }
};

std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "[" << b.left << ", " << b.top << " .. " << b.right << ", " << b.bottom << "]";
}

Box around(plat::Vec2 centre, plat::Vec2 size) {
    return {centre.x - size.x / 2, centre.y - size.y / 2, centre.x + size.x / 2, centre.y + size.y / 2};
}

// The potted plant painted into the room's background (tools/artgen/world/maps.py): the pot at
// x 70..190, y 1020..1150 and four leaves up to y 850, spreading from x 0 to 240.
constexpr Box kPlant{0.f, 850.f, 245.f, 1150.f};

plat::Vec2 toScreen(const plat::World& w, plat::Vec2 world) { return w.worldToScreen(world); }
constexpr float kPx = plat::kPixelsPerUnit;   // the camera shows 96 reference px per world unit

// The box a world sprite is drawn in (its object neither turned nor flipped).
Box spriteBox(const plat::World& w, const plat::SceneObject& o) {
    const auto* s = o.getComponent<plat::Sprite>();
    const plat::Vec2 scale = o.worldScale();
    return around(toScreen(w, o.worldPosition()),
                  {std::fabs(s->size.x * scale.x) * kPx, std::fabs(s->size.y * scale.y) * kPx});
}

// The box a canvas widget is drawn in.
Box widgetBox(const plat::SceneObject& o) {
    const plat::Vec2 scale = o.worldScale();
    return around(plat::World::canvasToScreen(o.worldPosition()),
                  {std::fabs(o.size().x * scale.x), std::fabs(o.size().y * scale.y)});
}

Box faceBox(const plat::World& w, plat::SceneObject* cat) {
    const auto* anim = cat->child(0)->getComponent<plat::SkeletonAnimation>();
    const auto& bones = anim->skeleton()->bones();
    const auto pose = anim->pose();
    Box b{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(),
          std::numeric_limits<float>::lowest()};
    bool found = false;
    for (size_t i = 0; i < bones.size(); ++i) {
        if (bones[i].name != "head") continue;
        found = true;
        const plat::Vec2 h = bones[i].size * 0.5f;
        for (plat::Vec2 corner : {plat::Vec2{-h.x, -h.y}, plat::Vec2{h.x, -h.y}, plat::Vec2{h.x, h.y}, plat::Vec2{-h.x, h.y}}) {
            const plat::Vec2 s = toScreen(w, pose[i].apply(corner));
            b = {std::min(b.left, s.x), std::min(b.top, s.y), std::max(b.right, s.x), std::max(b.bottom, s.y)};
        }
    }
    EXPECT_TRUE(found) << "the cat rig has no head bone";
    return b;
}

bool onScreen(const Box& b) { return b.right > 0 && b.left < plat::kReferenceWidth; }

bool isFullScreen(const Box& b) { return b.width() >= plat::kReferenceWidth && b.height() >= plat::kReferenceHeight; }

bool within(const plat::SceneObject* o, const plat::SceneObject* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

float drawnAlpha(const plat::SceneObject& o) {
    float a = 1.f;
    for (const plat::SceneObject* p = &o; p; p = p->parent()) a *= p->alpha();
    return a;
}

// Every picture the screen shows now that is not a cat's own or the backdrop: the canvas's
// pictures, texts and bars, the world's sprites (counter, cloth, can, paw) and the painted plant.
struct Shown {
    std::string name;
    Box box;
};
std::vector<Shown> shownPictures(PlayScene& s) {
    std::vector<Shown> out{{"the painted plant", kPlant}};
    const plat::SceneObject* cats = s.guests().queueObject.get();
    const plat::SceneObject* pawObject = s.guests().pawRoot.get();
    s.world.forEachObject(
        [&](plat::SceneObject& o) {
            if (!o.activeInHierarchy() || within(&o, cats)) return;
            std::optional<Box> box;
            if (o.onCanvas()) {
                const auto* text = o.getComponent<plat::Text>();
                if (o.getComponent<plat::Image>() || o.getComponent<plat::Bar>() || (text && !text->text.empty()))
                    box = widgetBox(o);
            } else if (o.getComponent<plat::Sprite>()) {
                // The leg grows out of the front cat's chest by design: the paw's own box stands for it.
                if (o.name() == "Leg" && within(&o, pawObject)) return;
                if (drawnAlpha(o) <= 0.f) return;
                box = spriteBox(s.world, o);
            }
            if (box && !isFullScreen(*box) && box->width() > 0 && box->height() > 0) out.push_back({o.name(), *box});
        },
        false);
    return out;
}

void expectNoFaceCovered(PlayScene& s, const char* when) {
    const auto pictures = shownPictures(s);
    const auto cats = queue(s);
    ASSERT_FALSE(cats.empty());
    for (size_t k = 0; k < cats.size(); ++k) {
        const Box face = faceBox(s.world, cats[k]);
        if (!onScreen(face)) continue;
        for (const Shown& p : pictures)
            EXPECT_FALSE(face.intersects(p.box))
                << when << ": " << p.name << " " << p.box << " covers the face of queue cat " << k << " " << face;
    }
}

plat::SceneObject* shownCan(PlayScene& s) {
    for (const plat::ObjectRef& can : {s.control().cans.touch, s.control().cans.slice, s.control().cans.drag,
                                       s.control().cans.gauge, s.control().cans.pinata})
        if (can && can->activeInHierarchy()) return can.get();
    return nullptr;
}

void expectServedCatBehindTheCan(PlayScene& s) {
    plat::SceneObject* can = shownCan(s);
    ASSERT_NE(can, nullptr);
    const Box canBox = spriteBox(s.world, *can);
    const Box face = faceBox(s.world, queue(s).front());
    EXPECT_TRUE(face.overlapsHorizontally(canBox)) << "face " << face << ", can " << canBox;
    // The face stands above the can, and wholly on the screen.
    EXPECT_LE(face.bottom, canBox.top) << "face " << face << ", can " << canBox;
    EXPECT_GE(face.left, 0.f);
    EXPECT_LE(face.right, plat::kReferenceWidth);
}

void onlyType(int type) {
    auto& cans = PlayScene::cans();
    for (size_t i = 0; i < cans.size(); ++i) cans[i].openFlag = static_cast<int>(i) + 1 == type;
}

}  // namespace

TEST(GameSceneLayout, APinataServingWithItsCountdownAndBarCoversNoFace) {
    PlayScene s("layout_pinata");
    s.start();
    onlyType(MainGameControl::pinata);
    ASSERT_TRUE(s.runUntil([&] { return s.control().servedCan() == MainGameControl::pinata && s.guests().queueSettled(); }, 10.0));
    // The countdown and its bar show a second into the pinata; the queue has settled by then.
    ASSERT_TRUE(s.runUntil([&] { return s.visible(s.control().progressBar) && s.control().pinataTimeText->object().activeInHierarchy(); },
                           3.0));
    ASSERT_TRUE(s.runUntil([&] { return gueststest::inSlot(queue(s).back(), static_cast<int>(queue(s).size()) - 1); }, 3.0));
    ASSERT_EQ(queue(s).size(), 3u);   // stage 1 brings three cats

    expectServedCatBehindTheCan(s);
    expectNoFaceCovered(s, "pinata with countdown");
    // The countdown and the bar are by the can: the bar across it, the countdown touching its box.
    const Box canBox = spriteBox(s.world, *s.control().cans.pinata);
    EXPECT_TRUE(widgetBox(*s.control().progressBar).intersects(canBox));
    EXPECT_TRUE(widgetBox(s.control().pinataTimeText->object()).intersects(canBox));
}

TEST(GameSceneLayout, EveryCanStandsUnderTheServedCatsFace) {
    PlayScene s("layout_cans");
    s.start();
    ASSERT_TRUE(s.waitForServing());
    const Box face = faceBox(s.world, queue(s).front());
    for (const plat::ObjectRef& can : {s.control().cans.touch, s.control().cans.slice, s.control().cans.drag,
                                       s.control().cans.gauge, s.control().cans.pinata}) {
        const Box box = spriteBox(s.world, *can);
        EXPECT_TRUE(face.overlapsHorizontally(box)) << can->name() << " " << box << ", face " << face;
        EXPECT_LE(face.bottom, box.top) << can->name() << " " << box << " covers the face " << face;
    }
}

TEST(GameSceneLayout, ThePawIsDrawnWhereItIsHitAndWigglesOnTheCan) {
    PlayScene s("layout_paw");
    s.start();
    ASSERT_TRUE(s.waitForServing());
    ASSERT_TRUE(s.runUntil([&] { return s.guests().pawOut(); }, 20.0));
    expectServedCatBehindTheCan(s);
    expectNoFaceCovered(s, "paw wiggling");

    plat::SceneObject* pawObject = s.guests().pawRoot.get();
    const auto* hit = pawObject->getComponent<plat::BoxCollider>();
    ASSERT_NE(hit, nullptr);
    const Box canBox = spriteBox(s.world, *shownCan(s));
    int frames = 0;
    while (s.guests().pawOut() && frames < 4 * 60) {
        plat::SceneObject* variant = nullptr;
        for (const plat::ObjectRef& v : s.guests().pawVariants)
            if (v && v->activeSelf()) variant = v.get();
        ASSERT_NE(variant, nullptr);
        const Box drawn = spriteBox(s.world, *variant->child(0));
        const Box hitBox = around(toScreen(s.world, pawObject->worldPosition() + hit->offset), hit->size * kPx);
        EXPECT_NEAR(drawn.left, hitBox.left, 0.01f);
        EXPECT_NEAR(drawn.top, hitBox.top, 0.01f);
        EXPECT_NEAR(drawn.right, hitBox.right, 0.01f);
        EXPECT_NEAR(drawn.bottom, hitBox.bottom, 0.01f);
        // On the can: the paw's middle inside the can's picture, the paw in front of it.
        const float midX = (drawn.left + drawn.right) / 2, midY = (drawn.top + drawn.bottom) / 2;
        EXPECT_TRUE(midX > canBox.left && midX < canBox.right && midY > canBox.top && midY < canBox.bottom)
            << "paw " << drawn << ", can " << canBox;
        const auto topmost = s.world.pointQuery(pawObject->worldPosition() + hit->offset);
        ASSERT_TRUE(topmost.has_value());
        EXPECT_EQ(topmost->tag, "CatFoot");
        if (::testing::Test::HasFailure()) break;
        s.backend.runFrames(1);
        ++frames;
    }
    EXPECT_GT(frames, 2 * 60);
}

TEST(GameSceneLayout, ThePawAtRestIsNeitherDrawnNorHit) {
    PlayScene s("layout_paw_rest");
    s.start();
    ASSERT_TRUE(s.waitForServing());
    plat::SceneObject* pawObject = s.guests().pawRoot.get();
    ASSERT_EQ(pawObject->worldPosition().y, GuestCatControl::kPawRest.y);
    EXPECT_EQ(pawObject->alpha(), 0.f);
    EXPECT_FALSE(pawObject->getComponent<plat::BoxCollider>()->enabled());
}
