/*
 * Registers the "sounds" section, which takes the sound manager's call journal and stays an empty
 * array when there is no manager.
 */
#include "scenes/GuestDump.h"

#include "platform/DumpRegistry.h"
#include "platform/Json.h"
#include "sound/SoundManager.h"

void registerGuestDumpSections() {
    plat::DumpRegistry::add("sounds", [](plat::World&) {
        plat::Json calls = plat::Json::array();
        if (SoundManager* s = SoundManager::soundManager.get())
            for (std::string& name : s->takeCallJournal()) calls.push(std::move(name));
        return calls;
    });
}
