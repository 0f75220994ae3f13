#pragma once
// The driver's "play" and "hud" dump sections: the stage flow and play controller state, and the
// strings the heads-up texts and the game-over dialog show.
void registerPlayDumpSections();
