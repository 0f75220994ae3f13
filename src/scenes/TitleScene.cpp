// The title: the title picture and name, the start button, the version label, and the start-up
// permission request. The long-lived stores start here, before the start button reads the profile.
#include "scenes/TitleScene.h"

#include "scenes/LongLived.h"
#include "scenes/ShellDump.h"
#include "scenes/SceneBuild.h"

#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "shell/LoadScenes.h"
#include "shell/RequestPermissionScript.h"
#include "shell/VersionChanger.h"

void buildTitleScene(plat::World& world) {
    registerShellDumpSections();
    addLongLivedObjects(world);

    world.createObject("Main Camera").addComponent<plat::Camera>();

    auto& manager = world.createObject("TitleManager");
    auto& loader = manager.addComponent<LoadScenes>();
    auto& version = manager.addComponent<VersionChanger>();
    manager.addComponent<RequestPermissionScript>();

    auto& canvas = world.createObject("Canvas");
    canvas.addComponent<plat::Canvas>();
    build::image(canvas, "TitlePicture", {0, 0}, {1080, 1920}, "Images/Title/Title");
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
