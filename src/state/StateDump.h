#pragma once
// The automation driver's dump sections for the live records, with the same JSON as the save
// inspection tool. Each store registers its own sections when it wakes.

namespace state {

void registerProfileDump();   // "player", "option", "cats"
void registerItemDump();      // "cans", "items"

}  // namespace state
