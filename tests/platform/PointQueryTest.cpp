// Point query over box, circle and polygon colliders.
#include "platform/EngineFixture.h"

#include "platform/BoxCollider.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/CircleCollider.h"
#include "platform/PolygonCollider.h"

namespace {

// The scene the tests share, in world units. Body spans x -2 to 2 and y -1 to 1, Ring is a circle
// of radius 0.5 around (1, 0) and so lies wholly inside Body, and Tri has its corners at (10, 0),
// (12, 0) and (10, 2), clear of both. Moving or resizing one of them changes what the points in
// the tests below mean.
class PointQueryTest : public EngineTest {
protected:
    void SetUp() override {
        scene("Q", [](plat::World& w) {
            w.createObject("Main Camera").addComponent<plat::Camera>();
            auto& body = w.createObject("Body");
            body.setTag("CanBody");
            body.addComponent<plat::BoxCollider>(plat::Vec2{4, 2});
            auto& ring = w.createObject("Ring");
            ring.setTag("CanRing");
            // Body keeps the default order, so where the two overlap the ring is the topmost.
            ring.setDrawingOrder(2);
            ring.setLocalPosition({1, 0});
            ring.addComponent<plat::CircleCollider>(0.5f);
            auto& tri = w.createObject("Tri");
            tri.setTag("Tri");
            tri.setLocalPosition({10, 0});
            tri.addComponent<plat::PolygonCollider>(std::vector<plat::Vec2>{{0, 0}, {2, 0}, {0, 2}});
        });
    }
    // No tag in these tests is "-", so it can stand for a miss.
    std::string tagAt(plat::Vec2 p) {
        auto h = world.pointQuery(p);
        return h ? h->tag : "-";
    }
};

struct HitCase {
    plat::Vec2 point;
    const char* tag;
};
class Hits : public PointQueryTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(Hits, TopmostColliderAtThePoint) { EXPECT_EQ(tagAt(GetParam().point), GetParam().tag); }

INSTANTIATE_TEST_SUITE_P(Points, Hits,
                         ::testing::Values(HitCase{{1, 0}, "CanRing"},      // ring drawn over the body
                                           HitCase{{1.4f, 0}, "CanRing"},
                                           HitCase{{-1.5f, 0.9f}, "CanBody"},
                                           HitCase{{2.1f, 0}, "-"},
                                           HitCase{{10.5f, 0.5f}, "Tri"},
                                           HitCase{{11.5f, 1.5f}, "-"},       // beyond the diagonal
                                           HitCase{{9.9f, 0.5f}, "-"}));

TEST_F(PointQueryTest, HiddenObjectsAndDisabledCollidersAreNeverHit) {
    world.find("Ring")->setActive(false);
    EXPECT_EQ(tagAt({1, 0}), "CanBody");
    // Shown again, so that the next check depends on the disabled collider alone.
    world.find("Ring")->setActive(true);
    world.find("Ring")->getComponent<plat::Collider>()->setEnabled(false);
    EXPECT_EQ(tagAt({1, 0}), "CanBody");
    auto& parent = *world.find("Body");
    parent.setActive(false);
    // The ring's collider is still disabled, so with Body hidden nothing is left at this point.
    EXPECT_EQ(tagAt({1, 0}), "-");
}

// Top covers x -1.5 to -0.5 and has Body's drawing order, so only its later place in the tree puts
// it first. The ring starts at x 0.5, which leaves exactly two colliders at (-1, 0): Top and Body.
TEST_F(PointQueryTest, LaterInTreeWinsAtEqualOrderAndHitCarriesItsObject) {
    auto& top = world.createObject("Top");
    top.setTag("Later");
    top.addComponent<plat::BoxCollider>(plat::Vec2{1, 1});
    top.setLocalPosition({-1, 0});
    auto hit = world.pointQuery({-1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->tag, "Later");
    EXPECT_EQ(hit->object.get(), &top);
    EXPECT_EQ(world.pointQueryAll({-1, 0}).size(), 2u);
}

TEST_F(PointQueryTest, ATaggedQueryFindsItsTargetUnderWhatLiesOverIt) {
    // A paw drawn over the ring: the plain query sees the paw, the ring's own query the ring.
    auto& paw = world.createObject("Paw");
    paw.setTag("CatFoot");
    paw.setDrawingOrder(5);
    paw.setLocalPosition({1, 0});
    paw.addComponent<plat::BoxCollider>(plat::Vec2{1, 1});
    const auto canTarget = [](const std::string& tag) { return tag == "CanRing" || tag == "CanBody"; };
    EXPECT_EQ(tagAt({1, 0}), "CatFoot");
    auto hit = world.pointQueryTagged({1, 0}, canTarget);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->tag, "CanRing");   // the topmost of the targets: the ring over the body
    EXPECT_EQ(hit->object.get(), world.find("Ring"));
    // This point is outside both the paw and the ring, whose left edges are at x 0.5, so Body is
    // the only collider there.
    EXPECT_EQ(world.pointQueryTagged({-1.5f, 0.9f}, canTarget)->tag, "CanBody");
    // Nothing but the paw there, or a hidden target: no hit.
    EXPECT_FALSE(world.pointQueryTagged({1, 0}, [](const std::string& tag) { return tag == "Tri"; }));
    // Targets are taken away one by one at the same point: without the ring the query falls to
    // Body, and without Body's collider to nothing, though the paw is still there.
    world.find("Ring")->setActive(false);
    EXPECT_EQ(world.pointQueryTagged({1, 0}, canTarget)->tag, "CanBody");
    world.find("Body")->getComponent<plat::Collider>()->setEnabled(false);
    EXPECT_FALSE(world.pointQueryTagged({1, 0}, canTarget));
}

TEST_F(PointQueryTest, CollidersFollowScaleAndRotation) {
    auto& body = *world.find("Body");
    // Twice the size, Body reaches from x -4 to 4, so x -3.5 hits where the unscaled box ended at
    // -2.
    body.setLocalScale(2.f);
    EXPECT_EQ(tagAt({-3.5f, 0}), "CanBody");
    body.setLocalRotation(90.f);   // now 4 tall (scaled: 8) and 2 wide (scaled: 4)
    // The turned box spans x -2 to 2 and y -4 to 4, so the point that hit before the turn now
    // misses and its counterpart on the y axis hits.
    EXPECT_EQ(tagAt({0, -3.5f}), "CanBody");
    EXPECT_EQ(tagAt({-3.5f, 0}), "-");
}

TEST_F(PointQueryTest, ScreenPointsGoThroughTheCamera) {
    world.find("Main Camera")->setLocalPosition({10, 0});
    // (540, 960) is the middle of the screen and shows the camera's position, (10, 0). 48 pixels
    // make 0.5 units, and screen y grows downwards, so 48 less in y is 0.5 up: (10.5, 0.5), inside
    // Tri.
    const plat::Vec2 w = world.screenToWorld({540 + 48, 960 - 48});
    EXPECT_NEAR(w.x, 10.5f, 1e-5);
    EXPECT_NEAR(w.y, 0.5f, 1e-5);
    EXPECT_EQ(tagAt(w), "Tri");
}

}  // namespace

namespace {

// Ring has drawing order 2 and Canvas has none set, yet Canvas and its child come last, so the
// canvas outranks the order of world objects. Tri is hidden and must be missing from the list,
// while objects without a collider, such as the camera, are in it.
TEST_F(PointQueryTest, DrawListPutsCanvasOverWorldAndFollowsDrawingOrder) {
    auto& canvas = world.createObject("Canvas");
    canvas.addComponent<plat::Canvas>();
    canvas.createChild("Label");
    world.find("Tri")->setActive(false);
    std::vector<std::string> names;
    for (auto* o : world.drawList()) names.push_back(o->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Main Camera", "Body", "Ring", "Canvas", "Label"}));
}

}  // namespace
