#pragma once
// The ad button's cool-down: after a press its overlay fills and empties over `coolTime` seconds
// while a counter counts the seconds down; a press during the cool-down is refused.
#include "platform/Component.h"
#include "platform/Sequence.h"
#include "platform/Wiring.h"

#include <string>

namespace plat {
class Image;
class Text;
}

class RewardCoolTime : public plat::Component {
    PLAT_COMPONENT(RewardCoolTime)
public:
    plat::ComponentRef<plat::Image> adButFilter;
    plat::ComponentRef<plat::Text> coolTimeCounter;
    float coolTime = 60.f;
    float currentCoolTime = 0.f;
    bool canShowAD = true;

    static constexpr const char* kRefusal = "아직 스킬을 사용할 수 없습니다.";

    void UseSkill();
    // Clears the overlay. A control may call it; it also runs when the component starts, which
    // leaves a ready button uncovered.
    void start() override;
    void listHandles(plat::Wiring& w) const override {
        w("adButFilter", adButFilter)("coolTimeCounter", coolTimeCounter);
    }

    plat::Sequence Cooltime();
    plat::Sequence CoolTimeCounter();

    // A number in its shortest decimal form: 60 -> "60", 2.5 -> "2.5".
    static std::string shortest(float value);
};
