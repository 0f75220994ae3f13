#pragma once
// Moving the player's profile (the six save files) in and out of the game as one file, where the
// platform lets the player pick and keep files: the browser's page downloads an export and opens
// a file picker for an import, which it checks with the save reader before anything is replaced.
// Elsewhere there is none (the desktop's files are the player's own, in the data directory), and
// the options panel shows no such buttons.
namespace plat {

class ProfileTransfer {
public:
    virtual ~ProfileTransfer() = default;
    virtual bool available() const { return false; }
    // Hands the profile to the player as one file.
    virtual void exportProfile() {}
    // Asks the player for a profile file; an accepted one replaces the profile and starts the game
    // again, a refused one changes nothing and says why.
    virtual void importProfile() {}
};

}  // namespace plat
