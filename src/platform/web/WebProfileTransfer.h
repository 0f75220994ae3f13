#pragma once
// The page's side of moving the profile (platform/ProfileTransfer.h): the game's options panel
// asks, the page (web/app.js) downloads the export or opens its file picker, and checks what the
// player picks with the save reader (cc_import_check) before it replaces anything.
#include "platform/ProfileTransfer.h"

namespace plat::web {

class WebProfileTransfer : public ProfileTransfer {
public:
    bool available() const override { return true; }
    void exportProfile() override;
    void importProfile() override;
};

}  // namespace plat::web
