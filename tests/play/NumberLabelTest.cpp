// The gold and diamond labels are set every frame from a number: whatever happened to the label
// in between, it shows that number afterwards.
#include "platform/EngineFixture.h"

#include "play/NumberLabel.h"
#include "platform/Text.h"

namespace {

TEST_F(EngineTest, NumberLabelShowsTheNumberWhateverTheLabelHeldBefore) {
    scene("L", [](plat::World& w) { w.createObject("Gold").addComponent<plat::Text>("?"); });
    plat::ComponentRef<plat::Text> text = world.find("Gold")->getComponentRef<plat::Text>();
    NumberLabel gold("냥");
    struct Step {
        const char* before;   // written by something else first ("" : left alone)
        int value;
        const char* shown;
    };
    const Step steps[] = {
        {"", 1200, "1200냥"}, {"", 1200, "1200냥"},      {"", -5, "-5냥"},
        {"0냥", -5, "-5냥"},  {"anything", -5, "-5냥"},  {"", 2147483647, "2147483647냥"},
    };
    for (const Step& s : steps) {
        if (*s.before) text->text = s.before;
        gold.show(text, s.value);
        EXPECT_EQ(text->text, s.shown) << s.value << " after " << s.before;
    }
    NumberLabel dia;
    dia.show(text, 30);
    EXPECT_EQ(text->text, "30") << "no unit";
    dia.show(plat::ComponentRef<plat::Text>{}, 31);   // no label: nothing to set, nothing breaks
    gold.show(text, 30);
    EXPECT_EQ(text->text, "30냥");
}

}  // namespace
