#pragma once
// The fixed description of one can type: its number (touch 1 .. pinata 5), name, unlock price,
// the ten enhancement prices and the ten payouts. Built in code, never saved.
#include <string>
#include <utility>
#include <vector>

class CanTypeData {
public:
    int type = 0;
    std::string typeName;
    int openGold = 0;
    std::vector<int> level;       // at level L (1 to 9) the next level costs level[L]
    std::vector<int> levelGold;   // at level L a serving pays levelGold[L - 1]

    CanTypeData() = default;
    CanTypeData(int type_, std::string typeName_, int openGold_, std::vector<int> level_,
                std::vector<int> levelGold_)
        : type(type_),
          typeName(std::move(typeName_)),
          openGold(openGold_),
          level(std::move(level_)),
          levelGold(std::move(levelGold_)) {}
};
