/*
 * Fills and updates the saved player profile: the constructor sets up the coupon list, Load
 * overwrites every field at once, and the total setters accumulate.
 */
#include "state/Player.h"

#include <utility>

Player::Player() {
    // Entries 0 to 2 must exist from the start, as a new profile may be used and saved without
    // Load ever running.
    coupon.add(false);
    coupon.add(false);
    coupon.add(false);
}

void Player::Load(int gold, int dia, int totalGold, int totalDia, int life, int maxLife_,
                  int exp_, int awareness_, int achRate_, bool resetflag, int stage_, int catNum_,
                  int maxCatNum_, int curCan_, int totalCan_, int bestCan_, bool newPlayer_,
                  int failCan_, int brokenheart_, int tablecloth_, int curMap_, int curDay_,
                  bool tutorial_, state::FlagList coupon_) {
    Gold = gold;
    Dia = dia;
    TotalGold = totalGold;
    TotalDia = totalDia;
    Life = life;
    maxLife = maxLife_;
    exp = exp_;
    awareness = awareness_;
    achRate = achRate_;
    resetGameFlag = resetflag;
    stage = stage_;
    catNum = catNum_;
    maxCatNum = maxCatNum_;
    curCan = curCan_;
    totalCan = totalCan_;
    bestCan = bestCan_;
    newPlayer = newPlayer_;
    failCan = failCan_;
    brokenheart = brokenheart_;
    tablecloth = tablecloth_;
    curMap = curMap_;
    curDay = curDay_;
    tutorial = tutorial_;
    // Replaces the constructor's three entries whatever the new length, so the caller pads a short
    // list first.
    coupon = std::move(coupon_);
}

// Totals wrap like the 32-bit fields they are saved as, rather than overflowing.
static int wrappingAdd(int a, int b) {
    // Unsigned addition is defined on overflow: 2147483647 plus 1 gives -2147483648.
    return static_cast<int>(static_cast<unsigned>(a) + static_cast<unsigned>(b));
}

void Player::setTotalGold(int gold) { TotalGold = wrappingAdd(TotalGold, gold); }
void Player::setTotalDia(int dia) { TotalDia = wrappingAdd(TotalDia, dia); }
