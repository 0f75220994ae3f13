/*
 * Puts the application's version, after a fixed prefix, into the label if one is set.
 */
#include "shell/VersionChanger.h"

#include "platform/App.h"
#include "platform/Text.h"

void VersionChanger::start() {
    if (auto* t = versionText.get()) t->text = std::string("Version : ") + plat::App::version();
}
