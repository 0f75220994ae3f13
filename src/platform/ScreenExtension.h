#pragma once
// The continuation of a world picture past the reference screen's edges: a wider picture drawn
// behind it (its own object, `extension`), which carries on the art where a taller or wider
// window shows more of the world (the wall above, the room's sides, the floor below). It shows
// only while the view reaches past the reference screen, where it would otherwise be drawn in
// vain behind the picture. Its picture is the picture's own with `suffix` added
// ("Images/Table/Tablecloth1" -> "Images/Table/Tablecloth1Wide"), so it follows a changed
// tablecloth, and its alpha follows the picture's (a map fading in fades in whole). The picture is
// a world Sprite or a canvas Image, the extension the same kind. The extension is a child of the
// picture's object, or (on a canvas, where children draw over their parent) a sibling made just
// before it, which hides whenever the picture does.
#include "platform/Component.h"
#include "platform/SceneObject.h"

#include <string>

namespace plat {

class ScreenExtension : public Component {
    PLAT_COMPONENT(ScreenExtension)
public:
    ObjectRef extension;
    std::string suffix = "Wide";

    void onEnable() override { apply(); }
    void onDisable() override;
    void update() override { apply(); }
    void remapReferences(const CloneMap& map) override { map.remap(extension); }
    void listHandles(Wiring& w) const override;

private:
    void apply();
    template <class Picture> void follow(SceneObject& ext);
    std::string shownFor_;    // the picture whose continuation the extension shows
};

}  // namespace plat
