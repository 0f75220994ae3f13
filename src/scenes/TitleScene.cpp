// The title: the title picture and name, the start button, the version label, and the start-up
// permission request. The long-lived stores start here, before the start button reads the profile.
#include "scenes/TitleScene.h"

#include "scenes/LongLived.h"
#include "scenes/ShellDump.h"
#include "scenes/SceneBuild.h"

#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/SkeletonAnimation.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "shell/LoadScenes.h"
#include "shell/RequestPermissionScript.h"
#include "shell/SceneMusic.h"
#include "shell/VersionChanger.h"

namespace {

// Where the title picture's five cats sit (reference px from the screen centre, y up), their
// size against a guest's and their looks; the two small ones sit in front.
struct TitleCat {
    const char* skin;
    plat::Vec2 at;
    float size;
};
constexpr TitleCat kTitleCats[] = {
    {"cat05", {-320.f, -330.f}, 1.15f}, {"cat06", {0.f, -330.f}, 1.15f},   {"cat13", {320.f, -330.f}, 1.15f},
    {"cat08", {-160.f, -335.f}, 0.8f},  {"cat15", {160.f, -335.f}, 0.8f},
};
// A guest cat's rig scale at the counter (reference px per skeleton unit).
constexpr float kGuestRigScale = plat::kPixelsPerUnit * 1.1f;

void titleCats(plat::SceneObject& parent) {
    for (const TitleCat& c : kTitleCats) {
        auto& cat = parent.createChild(std::string("Cat_") + c.skin);
        cat.setLocalPosition(c.at);
        auto& rig = cat.addComponent<plat::SkeletonAnimation>();
        rig.setSkeleton("Skeletons/cat");
        rig.scale = kGuestRigScale * c.size;
        rig.setSkin(c.skin);
        rig.state().setAnimation(0, "idle", true);
    }
}

}  // namespace

void buildTitleScene(plat::World& world) {
    registerShellDumpSections();
    addLongLivedObjects(world);

    world.createObject("Main Camera").addComponent<plat::Camera>();

    auto& manager = world.createObject("TitleManager");
    auto& loader = manager.addComponent<LoadScenes>();
    auto& version = manager.addComponent<VersionChanger>();
    manager.addComponent<RequestPermissionScript>();
    // The cafe's light tune welcomes the player (the other tune is the paw's suspense).
    manager.addComponent<SceneMusic>().clip = "Idle";

    auto& canvas = world.createObject("Canvas");
    canvas.addComponent<plat::Canvas>();
    // The title picture in two layers with the cats between them: the guests' own rigs, so they
    // breathe and blink as they do at the counter. Both layers carry on past the screen (the sky
    // and the street of shops behind, the counter in front).
    auto& picture = build::screenPicture(canvas, "TitlePicture", "Images/Title/TitleBack").object();
    titleCats(picture);
    build::screenPicture(picture, "Front", "Images/Title/TitleFront");
    auto& name =
        build::text(canvas, "TitleText", {0, 560}, {1000, 180}, "고양이 캔 카운터", {.size = palette::text::kLogo});
    name.bold = true;
    build::text(canvas, "Subtitle", {0, 400}, {1000, 90}, "배고픈 냥이들에게 캔을 따 주세요!",
                {.size = palette::text::kLead});

    auto ref = plat::ComponentRef<LoadScenes>(&loader);
    build::button(canvas, "StartButton", {0, -700}, {440, 140}, "Images/UI/ButtonLongOrange", "시작하기",
                  {.size = palette::text::kStage, .color = palette::kWhite}, {0.f, 0.f},
                  [ref] {
                      if (auto* l = ref.get()) l->LoadScene();
                  })
        .button;

    auto& versionLabel = build::text(canvas, "VersionText", {0, -915}, {800, 60}, "",
                                     {.size = palette::text::kValue, .color = {1.f, 0.95f, 0.85f, 1.f}});
    version.versionText = plat::ComponentRef<plat::Text>(&versionLabel);
}
