#pragma once
// The saved player profile: currencies, hearts, counters, stage position, chosen tablecloth and
// map, tutorial and coupon flags. One live instance, owned by PlayerData and changed in place.
#include "state/FlagList.h"

namespace state {
template <class T>
struct Record;
}

class Player {
public:
    Player();

    bool newPlayer = true;
    bool tutorial = false;
    int Gold = 0;
    int Dia = 0;

private:
    int TotalGold = 0;
    int TotalDia = 0;
    // The save-file table names the private totals too: every member is saved.
    template <class T>
    friend struct state::Record;

public:
    int Life = 5;
    int maxLife = 5;
    int curCan = 0;
    int totalCan = 0;
    int bestCan = 0;
    int failCan = 0;
    int brokenheart = 0;
    int exp = 0;
    int awareness = 0;
    int achRate = 0;
    bool resetGameFlag = false;
    int stage = 0;
    int catNum = 0;
    int maxCatNum = 0;
    int tablecloth = 0;
    int curMap = 1;
    int curDay = 0;
    // Entry 0 is the options panel's coupon; 1 and 2 are kept and saved for later coupons.
    state::FlagList coupon;

    // Assigns every field; the parameter order is the historical one, not the field order.
    void Load(int gold, int dia, int totalGold, int totalDia, int life, int maxLife, int exp,
              int awareness, int achRate, bool resetflag, int stage, int catNum, int maxCatNum,
              int curCan, int totalCan, int bestCan, bool newPlayer, int failCan, int brokenheart,
              int tablecloth, int curMap, int curDay, bool tutorial, state::FlagList coupon);

    // The lifetime totals only ever grow: the setters add.
    void setTotalGold(int gold);
    int getTotalGold() const { return TotalGold; }
    void setTotalDia(int dia);
    int getTotalDia() const { return TotalDia; }

    bool operator==(const Player&) const = default;
};
