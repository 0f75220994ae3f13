/*
 * Reports the menus, the quest list, the shop, the upgrades and the map as JSON for the dump
 * registry. Waking a MenusDumpSections component registers five section functions, and each looks
 * its managers up afresh by object name on every call, so no pointer is kept between dumps. A
 * missing manager shortens the result to an empty object or array; mapSection still gives the
 * player's map and day.
 */
#include "scenes/MenusDump.h"

#include "menus/MenuUi.h"
#include "menus/StoreRows.h"
#include "menus/SystemManager.h"
#include "play/MapManager.h"
#include "platform/DumpRegistry.h"
#include "platform/World.h"
#include "state/PlayerData.h"

namespace {

using plat::Json;
using plat::SceneObject;

SystemManager* systemManager(plat::World& w) {
    SceneObject* o = w.find("SystemManager");
    return o ? o->getComponent<SystemManager>() : nullptr;
}

// Callers pass child lookups on unchecked, so obj can be null here and labelOf has to cope with
// that; no label gives a null value.
Json textOrNull(SceneObject* obj) {
    plat::Text* t = menus::labelOf(obj);
    return t ? Json(t->text) : Json();
}

Json menusSection(plat::World& w) {
    Json j = Json::object();
    SystemManager* sm = systemManager(w);
    // Returns an object with no keys, unlike the null values used below when a single part is
    // missing.
    if (!sm) return j;
    j.set("label", sm->menuBar.infoText ? Json(sm->menuBar.infoText->text) : Json());
    SceneObject* open = sm->openPanel();
    j.set("open", open ? Json(open->name()) : Json());
    SceneObject* pop = sm->popMessage.popup.get();
    // size_t{0} selects the child by index; a bare 0 is also a null pointer constant and could
    // match the lookup by name. activeSelf tests the popup's own flag, not its parents'.
    j.set("popup", pop && pop->activeSelf() ? textOrNull(pop->child(size_t{0})) : Json());
    return j;
}

// The quest list's rows as the player sees them. The records themselves are the "quests" section
// of the quest store, which has the same shape in every scene (as savetool prints the file).
Json questListSection(plat::World& w) {
    Json rows = Json::array();
    SystemManager* sm = systemManager(w);
    if (SceneObject* content = sm ? sm->questPanel.content.get() : nullptr) {
        for (size_t i = 0; i < content->childCount(); ++i) {
            SceneObject* row = content->child(i);
            Json r = Json::object();
            r.set("name", textOrNull(row->child("NameText")));
            SceneObject* info = row->child("Info");
            r.set("info", textOrNull(info ? info->child(size_t{0}) : nullptr));
            r.set("reward", textOrNull(row->child("Button")));
            r.set("clear", menus::shown(row->child("Clear")));
            r.set("interactable", menus::interactable(row->child("Button")));
            rows.push(std::move(r));
        }
    }
    return rows;
}

// Serves the three shop lists. "button" and "interactable" are set for each row, whereas "name"
// needs the row to have that child and "count" and "quantity" need theirs to be active, so a
// reader must expect missing keys.
Json rowLabels(SceneObject* content) {
    Json out = Json::array();
    if (!content) return out;
    for (size_t i = 0; i < content->childCount(); ++i) {
        SceneObject* row = content->child(i);
        Json r = Json::object();
        if (SceneObject* name = row->child("ItemNameText")) r.set("name", textOrNull(name));
        r.set("button", textOrNull(row->child("Button")));
        r.set("interactable", menus::interactable(row->child("Button")));
        if (SceneObject* pos = row->child("PosText"); pos && pos->activeSelf()) r.set("count", textOrNull(pos));
        if (SceneObject* num = row->child("numText"); num && num->activeSelf()) r.set("quantity", textOrNull(num));
        out.push(std::move(r));
    }
    return out;
}

Json storeSection(plat::World& w) {
    Json j = Json::object();
    SystemManager* sm = systemManager(w);
    if (!sm) return j;
    j.set("treats", rowLabels(sm->storePanel.treats.get()));
    j.set("tablecloths", rowLabels(sm->storePanel.tablecloths.get()));
    j.set("maps", rowLabels(sm->storePanel.maps.get()));
    j.set("tablebo", menus::picturePath(sm->storePanel.tableclothPicture.get()));
    return j;
}

Json enhancementSection(plat::World& w) {
    Json rows = Json::array();
    SystemManager* sm = systemManager(w);
    SceneObject* content = sm ? sm->enhancementPanel.content.get() : nullptr;
    // The null test sits in the loop condition, so a missing panel falls through to the empty
    // array.
    for (size_t i = 0; content && i < content->childCount(); ++i) {
        SceneObject* row = content->child(i);
        Json r = Json::object();
        r.set("name", textOrNull(row->child("ImageBox/NameText")));
        r.set("level", textOrNull(row->child("ImageBox/LevelText")));
        SceneObject* gold = row->child("ImageBox/GetGold");
        r.set("payout", textOrNull(gold ? gold->child(size_t{0}) : nullptr));
        r.set("button", textOrNull(row->child("Button")));
        r.set("explanation", textOrNull(row->child("Explanation/ExplanationText")));
        // Kept apart from the text, so a reader can tell a filled explanation from one on show.
        r.set("explanationShown", menus::shown(row->child("Explanation")));
        r.set("lock", menus::shown(row->child("ImageBox/Lock")));
        rows.push(std::move(r));
    }
    return rows;
}

Json mapSection(plat::World& w) {
    Json j = Json::object();
    const Player& p = PlayerData::getPlayer();
    j.set("curMap", p.curMap);
    j.set("curDay", p.curDay);
    Json visible = Json::array();
    SceneObject* gm = w.find("GameManager");
    MapManager* maps = gm ? gm->getComponent<MapManager>() : nullptr;
    if (SceneObject* bg = maps ? maps->background.get() : nullptr) {
        for (size_t i = 0; i < bg->childCount(); ++i) {
            SceneObject* pic = bg->child(i);
            if (!pic->activeSelf()) continue;
            Json v = Json::object();
            // The index is the child's place under the background, not its place in this array:
            // with children 1 and 3 active the entries say 1 and 3.
            v.set("index", static_cast<int>(i));
            v.set("name", pic->name());
            v.set("alpha", MapManager::pictureAlpha(*pic));
            visible.push(std::move(v));
        }
    }
    j.set("visible", std::move(visible));
    return j;
}

}  // namespace

void MenusDumpSections::awake() {
    plat::DumpRegistry::add("menus", menusSection);
    plat::DumpRegistry::add("questList", questListSection);
    plat::DumpRegistry::add("store", storeSection);
    plat::DumpRegistry::add("enhancement", enhancementSection);
    plat::DumpRegistry::add("map", mapSection);
}
