#include "services/RewardCoolTime.h"

#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/Text.h"
#include "platform/Portability.h"
#include "platform/World.h"

#include <algorithm>
#include <charconv>

std::string RewardCoolTime::shortest(float value) {
    char buf[32];
    auto [end, ec] = plat::toChars(buf, buf + sizeof buf, value);
    if (ec != std::errc()) return "0";
    std::string s(buf, end);
    return s == "-0" ? "0" : s;
}

void RewardCoolTime::start() {
    if (auto* f = adButFilter.get()) f->setFillAmount(0.f);
}

void RewardCoolTime::UseSkill() {
    if (!canShowAD) {
        plat::logInfo(kRefusal);
        return;
    }
    if (auto* f = adButFilter.get()) f->setFillAmount(1.f);
    // One cool-down at a time: the filter can run out before the counter's last whole second,
    // and a counter left running beside a new one would count on below zero.
    stopSequences("Cooltime");
    stopSequences("CoolTimeCounter");
    startSequence(Cooltime(), "Cooltime");
    currentCoolTime = coolTime;
    if (auto* t = coolTimeCounter.get()) t->text = shortest(coolTime);
    startSequence(CoolTimeCounter(), "CoolTimeCounter");
    canShowAD = false;
}

plat::Sequence RewardCoolTime::Cooltime() {
    for (;;) {
        auto* f = adButFilter.get();
        if (f && f->fillAmount() > 0.f) {
            f->setFillAmount(f->fillAmount() - world().time().smoothDeltaTime() / coolTime);
            co_await plat::nextFrame();
        } else {
            canShowAD = true;
            co_return;
        }
    }
}

plat::Sequence RewardCoolTime::CoolTimeCounter() {
    while (currentCoolTime > 0.f) {
        co_await plat::wait(1.0);
        currentCoolTime -= 1.f;
        // A cool-down that is not a whole number of seconds ends on its last fraction: 0 shows.
        if (auto* t = coolTimeCounter.get()) t->text = shortest(std::max(0.f, currentCoolTime));
    }
}
