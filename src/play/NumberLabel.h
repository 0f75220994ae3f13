#pragma once
// A label that shows a number, with a unit after it ("1200냥"), and is set every frame. The text
// is built again only when the number differs from the one it was last built for; the label is
// given that text whenever it holds anything else. So the label always ends up showing the
// number, as if its text were built and set every time.
#include "platform/Component.h"

#include <optional>
#include <string>

namespace plat {
class Text;
}

class NumberLabel {
public:
    explicit NumberLabel(std::string unit = {}) : unit_(std::move(unit)) {}
    void show(const plat::ComponentRef<plat::Text>& label, int value);

private:
    std::string unit_;
    std::optional<int> value_;   // what text_ was built for
    std::string text_;           // std::to_string(*value_) followed by the unit
};
