/*
 * Plays the visible answers to a paid can and a lost heart on animators, flights and a bump handed
 * over by reference; a missing one is skipped. canPaid() launches the coins and then starts a
 * sequence that watches their landing counts frame by frame. That sequence ends itself once no
 * coin is flying.
 */
#include "play/PlayFeedback.h"

#include "platform/Animator.h"
#include "platform/Bump.h"
#include "platform/Flight.h"
#include "platform/Text.h"
#include "platform/Wiring.h"

#include <string>

void PlayFeedback::listHandles(plat::Wiring& w) const {
    w("payoutText", payoutText)("payoutRise", payoutRise)("goldBump", goldBump);
    for (size_t i = 0; i < coins.size(); ++i) w("coins[" + std::to_string(i) + "]", coins[i]);
    w("heartHalves[0]", heartHalves[0])("heartHalves[1]", heartHalves[1]);
}

void PlayFeedback::canPaid(int gold) {
    if (gold <= 0) return;   // a purse already full pays nothing and shows nothing
    plat::setText(payoutText, "+" + std::to_string(gold) + "냥");
    if (plat::Animator* a = payoutRise.get()) a->play(kRise);
    // Coin i leaves i * coinSpacing seconds late: at 0.08 the third starts after 0.16 s.
    for (size_t i = 0; i < coins.size(); ++i)
        if (plat::Flight* c = coins[i].get()) c->launch(coinsFrom, coinsTo, coinSpacing * static_cast<float>(i));
    // A watcher left from an earlier payout would bump the pill a second time for the same
    // landing. The new one starts after the launches because it ends when it finds no coin flying.
    stopSequences("bump");
    startSequence(bumpOnLandings(), "bump");
}

int PlayFeedback::landings() const {
    int n = 0;
    for (const auto& c : coins)
        if (const plat::Flight* f = c.get()) n += f->landings();
    return n;
}

// The pill answers each coin as it arrives.
plat::Sequence PlayFeedback::bumpOnLandings() {
    // Starting from the current total keeps landings of earlier payouts from counting.
    int seen = landings();
    for (;;) {
        bool anyFlying = false;
        for (const auto& c : coins)
            if (const plat::Flight* f = c.get(); f && f->flying()) anyFlying = true;
        const int now = landings();
        // Compared before the exit below, so the last coin still gets its bump; two landings in
        // one frame give one.
        if (now != seen)
            if (plat::Bump* b = goldBump.get()) b->hit();
        seen = now;
        if (!anyFlying) co_return;
        co_await plat::nextFrame();
    }
}

void PlayFeedback::heartLost() {
    for (const auto& h : heartHalves)
        if (plat::Animator* a = h.get()) a->play(kBreak);
}
