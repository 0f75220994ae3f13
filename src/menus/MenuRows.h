#pragma once
// The parts of the menu panels' rows, as handles on the row's own object: the builders fill
// them when they make a row, and a row copied from a template carries its own (remapped to the
// copy's parts), so the panels reach every label and button of a row without a search.
#include "platform/Bar.h"
#include "platform/Button.h"
#include "platform/Component.h"
#include "platform/Image.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"
#include "platform/Wiring.h"

// One row of the enhancement panel: a can type's name, level, level gauge, payout, the price on
// its button, the lock over a type not yet unlocked and the explanation that folds out.
class EnhancementRowParts : public plat::Component {
    PLAT_COMPONENT(EnhancementRowParts)
public:
    plat::ComponentRef<plat::Text> name, level, payout, explanationText, price;
    plat::ComponentRef<plat::Image> gauge;
    plat::ObjectRef lock, explanation;
    plat::ComponentRef<plat::Button> button, infoButton;

    void remapReferences(const plat::CloneMap& m) override {
        m.remap(name), m.remap(level), m.remap(payout), m.remap(explanationText), m.remap(price);
        m.remap(gauge), m.remap(lock), m.remap(explanation), m.remap(button), m.remap(infoButton);
    }
    void listHandles(plat::Wiring& w) const override {
        w("name", name)("level", level)("payout", payout)("explanationText", explanationText)("price", price);
        w("gauge", gauge)("lock", lock)("explanation", explanation)("button", button)("infoButton", infoButton);
    }
};

// One row of the store: a treat (bought in a chosen quantity, or the great treat one at a time)
// or a catalogue entry (a tablecloth or a map, copied from the catalogue template).
class StoreRowParts : public plat::Component {
    PLAT_COMPONENT(StoreRowParts)
public:
    enum class Kind { Treat, GreatTreat, Catalogue };
    Kind kind = Kind::Treat;
    plat::ComponentRef<plat::Text> owned;       // "PosText": how many the player has
    plat::ComponentRef<plat::Text> price;       // the buy button's label
    plat::ComponentRef<plat::Button> buy;
    plat::ComponentRef<plat::Text> quantity;    // "numText" (treats bought in a quantity)
    plat::ComponentRef<plat::Button> up, down;
    plat::ComponentRef<plat::Image> picture;    // the catalogue entry's picture, name and line
    plat::ComponentRef<plat::Text> name, info;

    void remapReferences(const plat::CloneMap& m) override {
        m.remap(owned), m.remap(price), m.remap(buy), m.remap(quantity), m.remap(up), m.remap(down);
        m.remap(picture), m.remap(name), m.remap(info);
    }
    void listHandles(plat::Wiring& w) const override {
        w("owned", owned)("price", price)("buy", buy);
        if (kind != Kind::GreatTreat) w("quantity", quantity)("up", up)("down", down);
        if (kind == Kind::Catalogue) w("picture", picture)("name", name)("info", info);
    }
};

// One entry of the cat book's list: the portrait, the name and the friendship bar.
class CatbookEntryParts : public plat::Component {
    PLAT_COMPONENT(CatbookEntryParts)
public:
    plat::ComponentRef<plat::Image> portrait;
    plat::ComponentRef<plat::Text> name;
    plat::ComponentRef<plat::Bar> friendship;
    plat::ComponentRef<plat::Button> button;

    void remapReferences(const plat::CloneMap& m) override {
        m.remap(portrait), m.remap(name), m.remap(friendship), m.remap(button);
    }
    void listHandles(plat::Wiring& w) const override {
        w("portrait", portrait)("name", name)("friendship", friendship)("button", button);
    }
};
