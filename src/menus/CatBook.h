#pragma once
// The cat book's list of the twenty cats (portrait, name or nickname, friendship bar) and the
// detail pop-up: the cat's figure, its name, its friendship bar and one of its lines.
#include "platform/Component.h"
#include "platform/SceneObject.h"

#include <vector>

class CatbookEntryParts;
class SystemManager;

class CatBook {
public:
    // Builds the list once, when the scene starts; its bars and names keep that moment's values.
    void build(SystemManager& sm);
    // Fills and shows the detail pop-up for cat `num` from the current values.
    void openDetail(SystemManager& sm, int num);
    // Fits the name box to the name and puts its decoration just left of it.
    void layoutName(SystemManager& sm);
    // Draws one of the cat's lines of its current tier into the pop-up.
    void chooseLine(SystemManager& sm, int num);

    // Cats whose friendship is full.
    static int befriendedCount();
    static constexpr const char* kPortraitPrefix = "Images/Cat/Portrait/cat";

private:
    std::vector<plat::ComponentRef<CatbookEntryParts>> entries_;   // the list, in cat order
    plat::ObjectRef figure_;                                       // the figure in the pop-up
};
