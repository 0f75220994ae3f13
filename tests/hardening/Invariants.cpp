/*
 * Checks game state after a frame and describes what is broken as text. One half reads the static
 * player and item stores, the other walks the guest queue in the scene. Both append a fragment
 * ending in "; " for each broken rule instead of stopping at the first, so an empty string means
 * that nothing was found.
 */
#include "hardening/Invariants.h"

#include <sstream>
#include <utility>
#include <vector>

#include "guests/GuestCatControl.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "state/ItemData.h"
#include "state/PlayerData.h"

namespace hardening {

std::string InvariantWatch::recordBreaks() {
    std::ostringstream bad;
    const Player& p = PlayerData::getPlayer();
    // A negative maxLife is caught here too: with Life 0 and maxLife -1 the second test holds.
    if (p.Life < 0 || p.Life > p.maxLife) bad << "hearts " << p.Life << " of " << p.maxLife << "; ";
    const std::pair<const char*, int> counts[] = {
        {"Gold", p.Gold}, {"Dia", p.Dia}, {"TotalGold", p.getTotalGold()}, {"TotalDia", p.getTotalDia()},
        {"curCan", p.curCan}, {"totalCan", p.totalCan}, {"bestCan", p.bestCan}, {"failCan", p.failCan},
        {"brokenheart", p.brokenheart}, {"exp", p.exp}, {"awareness", p.awareness}, {"stage", p.stage},
        {"catNum", p.catNum}, {"maxCatNum", p.maxCatNum}};
    for (const auto& [name, v] : counts)
        if (v < 0) bad << name << " " << v << "; ";
    for (size_t i = 0; i < PlayerData::getCats().size(); ++i)
        if (PlayerData::getCats()[i].exp < 0) bad << "cat " << i << " friendship " << PlayerData::getCats()[i].exp << "; ";
    for (const Items& it : ItemData::getInventoryItem())
        if (it.possession < 0) bad << (it.name ? *it.name : "?") << " count " << it.possession << "; ";
    return bad.str();
}

std::string InvariantWatch::queueBreaks(plat::World& world) {
    std::ostringstream bad;
    // Looked up again only when the one held has gone (a scene load destroys it).
    if (!guests_)
        if (plat::SceneObject* gm = world.find("GameManager")) guests_ = gm->getComponentRef<GuestCatControl>();
    // Without a guest component, as in a scene that has no GameManager, nothing is checked and the
    // result is empty.
    if (GuestCatControl* guests = guests_.get()) {
        std::vector<plat::SceneObject*> queued;
        // Children already marked for destruction are left out, so a cat on its way out does not
        // count against catNumber. With no queue object the list stays empty, and any number still
        // held shows up as a length mismatch.
        if (plat::SceneObject* q = guests->queueObject.get())
            for (size_t i = 0; i < q->childCount(); ++i)
                if (plat::SceneObject* c = q->child(i); c && !c->pendingDestroy()) queued.push_back(c);
        const auto& numbers = guests->catNumbers();
        if (queued.size() > 5) bad << queued.size() << " cats in the slots; ";
        if (queued.size() != numbers.size())
            bad << queued.size() << " cats queued but catNumber holds " << numbers.size() << "; ";
        // Stops at the shorter list, so after a mismatch of 3 cats and 2 numbers, slots 0 and 1
        // are still compared.
        for (size_t i = 0; i < queued.size() && i < numbers.size(); ++i) {
            const int n = numbers[i];
            // A number outside the template list gives null instead of an out-of-bounds read, and
            // is then reported as a wrong slot.
            const plat::SceneObject* t = n >= 0 && static_cast<size_t>(n) < guests->catTemplates().size()
                                             ? guests->catTemplates()[static_cast<size_t>(n)].get()
                                             : nullptr;
            // Cats are matched to templates by object name, so two templates sharing a name could
            // not be told apart.
            if (!t || t->name() != queued[i]->name())
                bad << "slot " << i << " holds " << queued[i]->name() << " but catNumber says " << n << "; ";
        }
    }
    return bad.str();
}

}  // namespace hardening
