#pragma once
// The play components' one way into the three stores: the live records they change in place,
// the payout of a can type at its level, and the saves.
#include <vector>

class Player;
class Option;
class CanData;
class CanTypeData;

namespace play {

Player& player();
Option& option();
std::vector<CanData>& canData();
const std::vector<CanTypeData>& canTypes();

// Gold a won can of type `gameNum` (1 to 5) pays at its current level; 0 for an unknown type.
int payout(int gameNum);

void saveProfile();
void saveItems();
void saveQuests();

}  // namespace play
