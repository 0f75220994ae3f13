#pragma once
// Tabs over the pages of one panel (the store's treats, tablecloths and maps). A press on a tab
// shows its page and hides the others; and on every frame each tab takes the look of its page's
// state, whatever showed the page: the shown page's tab stands raised on the selected face, the
// others sit lower on the plain face. So the strip can never point at a page that is not shown.
#include "platform/Button.h"
#include "platform/Component.h"
#include "platform/Image.h"
#include "platform/SceneObject.h"
#include "platform/Wiring.h"

#include <string>
#include <vector>

class TabStrip : public plat::Component {
    PLAT_COMPONENT(TabStrip)
public:
    struct Tab {
        plat::ComponentRef<plat::Button> button;
        plat::ComponentRef<plat::Image> face;
        plat::ObjectRef page;
        float restY = 0.f;   // where the tab sits when not selected
    };
    std::vector<Tab> tabs;
    std::string selectedFace, plainFace;   // picture resource paths
    float raise = 10.f;                    // how much higher the selected tab stands

    // Adds a tab over a page (the builder's call); its press selects the page.
    void addTab(plat::Button& button, plat::Image& face, plat::SceneObject& page);
    // Shows page `index` and hides the others.
    void select(size_t index);
    // The tab whose page shows (tabs.size() when none does).
    size_t selected() const;

    void start() override { showSelection(); }
    void update() override { showSelection(); }
    void listHandles(plat::Wiring& w) const override;

private:
    void showSelection();
};
