/*
 * Builds a world from the command line, runs a script against it and returns the script's result
 * code. The script is opened first, so an unreadable path ends the run before a world is made.
 */
#include "app/Headless.h"

#include "app/DesktopServices.h"

#include "platform/World.h"
#include "platform/headless/Driver.h"
#include "platform/headless/HeadlessBackend.h"
#include "scenes/Scenes.h"

#include <fstream>
#include <ostream>

bool prepareWorld(plat::World& world, const CommandLine& cl, std::ostream& err) {
    // Directories and seed are set before a scene loads, so the first scene already starts with
    // them.
    if (!cl.assetsDir.empty()) world.setAssetsDir(cl.assetsDir);
    if (!cl.dataDir.empty()) world.app().setDataDir(cl.dataDir);
    if (cl.seed) world.random().setSeed(*cl.seed);
    installDesktopServices(world);
    registerScenes(world);
    if (world.firstScene().empty()) {
        err << "no scenes are registered\n";
        return false;
    }
    // The name is checked before the first load, so a mistyped scene fails without starting the
    // game.
    if (!cl.scene.empty() && !world.hasScene(cl.scene)) {
        err << "unknown scene " << cl.scene << '\n';
        return false;
    }
    world.loadSceneNow(world.firstScene());
    // Naming the first scene explicitly does not load it twice.
    if (!cl.scene.empty() && cl.scene != world.firstScene()) {
        world.step();   // the first scene's long-lived stores wake and start
        world.loadSceneNow(cl.scene);
    }
    return true;
}

int runHeadless(const CommandLine& cl, std::ostream& out, std::ostream& err,
                const std::vector<plat::LogRecord>& earlier) {
    std::ifstream script(cl.script);
    if (!script) {
        err << "cannot read the script " << cl.script << '\n';
        return plat::Driver::kScriptError;
    }
    plat::World world;
    plat::HeadlessBackend backend(world, /*echoLog=*/false);
    // Done before prepareWorld, whose own messages would otherwise come ahead of these.
    for (const plat::LogRecord& line : earlier) backend.recordLog(line.level, line.message);
    if (!prepareWorld(world, cl, err)) return plat::Driver::kScriptError;
    plat::Driver driver(world, backend);
    const int rc = driver.runScript(script, out, err);
    // The end of a script is the end of the program, as a closed window is.
    world.notifyApplicationQuit();
    return rc;
}
