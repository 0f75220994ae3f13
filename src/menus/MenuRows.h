#pragma once
// The parts of the menu panels' rows, as handles on the row's own object: the builders fill
// them when they make a row, and a row copied from a template carries its own (remapped to the
// copy's parts), so the panels reach every label and button of a row without a search. Each
// class walks its handles in one place (eachHandle), for the wiring check and for the copy.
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

    template <class Self, class Walk> static void eachHandle(Self& p, Walk& w) {
        w("name", p.name)("level", p.level)("payout", p.payout)("explanationText", p.explanationText)("price", p.price);
        w("gauge", p.gauge)("lock", p.lock)("explanation", p.explanation)("button", p.button)("infoButton", p.infoButton);
    }
    void remapReferences(const plat::CloneMap& m) override { plat::Remapping r{m}; eachHandle(*this, r); }
    void listHandles(plat::Wiring& w) const override { eachHandle(*this, w); }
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

    // Every handle, or (`wired`) those the row's kind has.
    template <class Self, class Walk> static void eachHandle(Self& p, Walk& w, bool wired = false) {
        w("owned", p.owned)("price", p.price)("buy", p.buy);
        if (!wired || p.kind != Kind::GreatTreat) w("quantity", p.quantity)("up", p.up)("down", p.down);
        if (!wired || p.kind == Kind::Catalogue) w("picture", p.picture)("name", p.name)("info", p.info);
    }
    void remapReferences(const plat::CloneMap& m) override { plat::Remapping r{m}; eachHandle(*this, r); }
    void listHandles(plat::Wiring& w) const override { eachHandle(*this, w, true); }
};

// One entry of the cat book's list: the portrait, the name and the friendship bar.
class CatbookEntryParts : public plat::Component {
    PLAT_COMPONENT(CatbookEntryParts)
public:
    plat::ComponentRef<plat::Image> portrait;
    plat::ComponentRef<plat::Text> name;
    plat::ComponentRef<plat::Bar> friendship;
    plat::ComponentRef<plat::Button> button;

    template <class Self, class Walk> static void eachHandle(Self& p, Walk& w) {
        w("portrait", p.portrait)("name", p.name)("friendship", p.friendship)("button", p.button);
    }
    void remapReferences(const plat::CloneMap& m) override { plat::Remapping r{m}; eachHandle(*this, r); }
    void listHandles(plat::Wiring& w) const override { eachHandle(*this, w); }
};
