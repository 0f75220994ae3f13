#pragma once
// The play screen's section of the automation dump: "layout", the screen boxes (reference pixels,
// y down, [left, top, right, bottom]) of what a screenshot check looks for: the face of the cat
// being served (its head picture as posed), the can shown, the paw as drawn (while it is out) and
// the game-over dialog's frame (while it shows). A box that is not on the screen now is null.
void registerLayoutDumpSections();
