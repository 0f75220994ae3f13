/*
 * Fills the cat book's list and its detail pop-up from the player's cat data. build() makes one
 * entry per cat template, and the entry's index serves as the cat number for its portrait, name,
 * bar and click. openDetail() swaps the figure in the pop-up, fills in the name and bar and has
 * chooseLine() draw a line; clicks on the figure's holder or the chat button draw another. The
 * click handlers keep a handle to the SystemManager and look it up on each click.
 */
#include "menus/CatBook.h"

#include "guests/GuestCatControl.h"
#include "guests/GuestCatParts.h"
#include "menus/MenuRows.h"
#include "sound/SoundManager.h"
#include "menus/MenuUi.h"
#include "menus/SystemManager.h"
#include "platform/Bar.h"
#include "platform/Image.h"
#include "platform/World.h"
#include "state/PlayerData.h"

#include <string>

namespace {

// Friendship is full only when exp equals maxExp exactly, so whatever raises exp has to stop at
// that value.
bool befriended(const Cats& cat) { return cat.exp == cat.maxExp; }

// The list and the pop-up both take the name from here, so a cat goes by its nickname in both
// until its friendship is full.
const std::string& shownName(const CatData& data, const Cats& cat) {
    return befriended(cat) ? data.getName() : data.getNickname();
}

}  // namespace

int CatBook::befriendedCount() {
    int n = 0;
    for (const Cats& c : PlayerData::getCats())
        if (befriended(c)) ++n;
    return n;
}

void CatBook::build(SystemManager& sm) {
    GuestCatControl* guests = sm.guestCatControl();
    plat::SceneObject* templates = guests ? guests->catTemplateHolder.get() : nullptr;
    plat::SceneObject* content = sm.catBookPanel.entries.get();
    // The templates set the length of the list and the total after the slash, not the saved cats.
    // Without guests n is 0 and no entry is made.
    const size_t n = templates ? templates->childCount() : 0;
    const auto& roster = PlayerData::getCatData();
    const auto& cats = PlayerData::getCats();

    for (size_t i = 0; i < n && content && sm.catBookPanel.entryTemplate; ++i) {
        plat::SceneObject* entry = sm.world().instantiate(sm.catBookPanel.entryTemplate, content->ref());
        if (!entry) break;
        entry->setActive(true);
        entry->setLocalScale(1.f);
        auto* parts = entry->getComponent<CatbookEntryParts>();   // the copy's own
        // Stored even when the copy has no parts, so that entries_[i] stays cat i; the binding
        // loop below takes the cat number from this index.
        entries_.emplace_back(parts);
        if (!parts) continue;
        // A cat with no saved record gets an empty bar, and the check on the name below leaves its
        // label as the template had it.
        const int exp = i < cats.size() ? cats[i].exp : 0;
        if (plat::Bar* bar = parts->friendship.get()) {
            bar->setMaxValue(2000.f);
            bar->setValue(static_cast<float>(exp));
        }
        if (plat::Image* portrait = parts->portrait.get()) portrait->setPicture(kPortraitPrefix + std::to_string(i));
        if (i < roster.size() && i < cats.size()) plat::setText(parts->name, shownName(roster[i], cats[i]));
    }

    if (auto* t = sm.catBookPanel.totalText.get())
        t->text = "사귄 친구 총 수 " + std::to_string(befriendedCount()) + "/" + std::to_string(n);

    const plat::ComponentRef<SystemManager> self(&sm);
    for (size_t i = 0; i < entries_.size(); ++i) {
        // Copied into the handler by value, since the click comes long after this loop has ended.
        const int num = static_cast<int>(i);
        if (CatbookEntryParts* parts = entries_[i].get())
            menus::bind(parts->button.get(), [self, num] {
                if (SystemManager* s = self.get()) s->showCatDetail(num);
            });
    }
}

void CatBook::openDetail(SystemManager& sm, int num) {
    plat::SceneObject* holder = sm.catDetail.figure.get();
    // The last figure goes before the number is checked, so a refused number leaves the holder
    // without one. Without this step each opening would add another figure to the holder.
    if (figure_) sm.world().destroy(figure_);
    figure_.reset();

    const auto& roster = PlayerData::getCatData();
    const auto& cats = PlayerData::getCats();
    if (num < 0 || static_cast<size_t>(num) >= roster.size() || static_cast<size_t>(num) >= cats.size()) return;
    const CatData& data = roster[num];
    const Cats& cat = cats[num];

    playSound(SoundCue::ButtonClick);
    if (auto* t = sm.catDetail.nameText.get()) t->text = shownName(data, cat);
    sm.textCatName();

    GuestCatControl* guests = sm.guestCatControl();
    if (guests && holder && static_cast<size_t>(num) < guests->catTemplates().size()) {
        if (plat::SceneObject* figure = sm.world().instantiate(guests->catTemplates()[num], holder->ref())) {
            figure_ = figure->ref();
            figure->setActive(true);
            figure->setLocalPosition({-25.f, -25.f});
            figure->setLocalScale(1.f);
            if (const auto* parts = figure->getComponent<GuestCatParts>()) {
                plat::setShown(parts->emotion, false);
                // The queue's drawing orders (3 and 4) would put the figure under its own pop-up.
                const int over = holder->drawingOrder() + 1;
                if (plat::SceneObject* body = parts->body.get()) body->setDrawingOrder(over);
                // The emotion goes one order above the body: with the holder at order 10, the body
                // draws at 11 and the emotion at 12.
                if (plat::SceneObject* emotion = parts->emotion.get()) emotion->setDrawingOrder(over + 1);
            }
        }
    }

    plat::setShown(sm.catDetail.popup, true);
    chooseLine(sm, num);

    const plat::ComponentRef<SystemManager> self(&sm);
    // Bound anew at each opening because it carries this cat's number. menus::bind() drops the
    // earlier handler, so a click doesn't also draw a line for the cat shown before.
    auto again = [self, num] {
        if (SystemManager* s = self.get()) s->catBook().chooseLine(*s, num);
    };
    menus::bind(holder, again);
    if (auto* b = sm.catDetail.chatButton.get()) menus::bind(&b->object(), again);

    if (auto* bar = sm.catDetail.friendshipBar.get()) {
        bar->setMinValue(0.f);
        // The bar ends at this cat's own maxExp, so it is full exactly when the cat counts as
        // befriended.
        bar->setMaxValue(static_cast<float>(cat.maxExp));
        bar->setValue(static_cast<float>(cat.exp));
    }
}

void CatBook::chooseLine(SystemManager& sm, int num) {
    const auto& roster = PlayerData::getCatData();
    const auto& cats = PlayerData::getCats();
    if (num < 0 || static_cast<size_t>(num) >= roster.size() || static_cast<size_t>(num) >= cats.size()) return;
    // Both ends are included, so r is one of five line indexes, 0 to 4.
    const int r = sm.world().random().rangeInclusive(0, 4);
    const CatData& data = roster[num];
    const std::vector<std::string>* tier = nullptr;
    switch (cats[num].level) {
        case 1: tier = &data.logLv1; break;
        case 2: tier = &data.logLv2; break;
        case 3: tier = &data.logLv3; break;
        // A level other than 1 to 3 has no lines, and the pop-up keeps the text it had.
        default: return;
    }
    // A short tier also keeps the text: with three lines, a draw of 3 or 4 changes nothing.
    if (static_cast<size_t>(r) < tier->size())
        if (auto* t = sm.catDetail.chatText.get()) t->text = (*tier)[r];
}

void CatBook::layoutName(SystemManager& sm) {
    plat::Text* name = sm.catDetail.nameText.get();
    if (!name) return;
    plat::SceneObject& box = name->object();
    const float width = name->preferredWidth();
    box.setSize(width, name->preferredHeight());
    if (plat::SceneObject* decoration = sm.catDetail.nameDecoration.get())
        decoration->setLocalPosition({-(width * 0.5f) - decoration->size().x, 0.f});
}
