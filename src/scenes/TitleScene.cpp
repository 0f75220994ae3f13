// The title: the title picture and name, the start button, the version label, and the start-up
// permission request. The long-lived stores start here, before the start button reads the profile.
#include "TitleScene.h"

#include "LongLived.h"
#include "ShellDump.h"
#include "ShellWidgets.h"

#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "shell/LoadScenes.h"
#include "shell/RequestPermissionScript.h"
#include "shell/SceneMusic.h"
#include "shell/VersionChanger.h"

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
    shellui::picture(canvas, "TitlePicture", "Images/Title/Title", {0, 0}, {1080, 1920});
    auto& name = shellui::label(canvas, "TitleText", "고양이 캔 카운터", {0, 560}, {1000, 180}, 120.f);
    name.bold = true;
    shellui::label(canvas, "Subtitle", "배고픈 냥이들에게 캔을 따 주세요!", {0, 400}, {1000, 90}, 52.f);

    auto ref = plat::ComponentRef<LoadScenes>(&loader);
    shellui::button(canvas, "StartButton", "Images/UI/ButtonLongOrange", "시작하기", {0, -700}, {440, 140},
                    [ref] { if (auto* l = ref.get()) l->LoadScene(); }, 60.f);

    auto& versionLabel = shellui::label(canvas, "VersionText", "", {0, -915}, {800, 60}, 34.f, {1.f, 0.95f, 0.85f, 1.f});
    version.versionText = plat::ComponentRef<plat::Text>(&versionLabel);
}
