#pragma once
// The guest area's section of the automation dump: "sounds", the names of the sound manager's
// play operations called since the previous dump, oldest first.
void registerGuestDumpSections();
