// A component's handles checked before its start: each one that is gone is logged once, naming
// the component and the handle, and the component still starts.
#include "platform/EngineFixture.h"

#include "platform/Wiring.h"

#include <algorithm>

namespace {

class Lamp : public plat::Component {
    PLAT_COMPONENT(Lamp)
public:
    plat::ObjectRef bulb;
    plat::ObjectRef switchBox;
    int starts = 0;
    void start() override { ++starts; }
    void update() override {}
    void listHandles(plat::Wiring& w) const override { w("bulb", bulb)("switchBox", switchBox); }
};

size_t linesWith(const plat::HeadlessBackend& b, const std::string& text) {
    return static_cast<size_t>(std::count_if(b.logs.begin(), b.logs.end(), [&](const plat::LogRecord& r) {
        return r.message.find(text) != std::string::npos;
    }));
}

TEST(Wiring, AMissingHandleIsLoggedOnceByComponentAndName) {
    plat::Log::resetOnce();
    plat::World world;
    plat::HeadlessBackend backend(world);
    // A handle to an object that is gone before the lamp starts, as a renamed or never-built one
    // would be.
    const plat::ObjectRef gone = world.createObject("Bulb").ref();
    world.destroy(gone);
    backend.runFrames(1);
    auto& lamp = world.createObject("Lamp").addComponent<Lamp>();
    lamp.bulb = gone;
    backend.runFrames(5);

    EXPECT_EQ(lamp.starts, 1);
    EXPECT_EQ(linesWith(backend, "Lamp: handle bulb is missing"), 1u);
    EXPECT_EQ(linesWith(backend, "Lamp: handle switchBox is missing"), 1u);
    // A second lamp wired the same way does not repeat the line.
    world.createObject("Lamp2").addComponent<Lamp>();
    backend.runFrames(2);
    EXPECT_EQ(linesWith(backend, "Lamp: handle switchBox is missing"), 1u);
}

TEST(Wiring, AFullyWiredComponentSaysNothing) {
    plat::Log::resetOnce();
    plat::World world;
    plat::HeadlessBackend backend(world);
    auto& lamp = world.createObject("Lamp").addComponent<Lamp>();
    lamp.bulb = world.createObject("Bulb").ref();
    lamp.switchBox = world.createObject("Switch").ref();
    backend.runFrames(2);
    EXPECT_EQ(lamp.starts, 1);
    EXPECT_TRUE(lamp.checkWiring());
    EXPECT_EQ(linesWith(backend, "is missing"), 0u);
}

}  // namespace
