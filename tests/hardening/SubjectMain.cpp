// hardening_subject: a headless process for the hardening runs that kill, starve or corrupt it.
//   hardening_subject stores|churn DATA_DIR SEED SCRIPT
// runs the driver's SCRIPT on the subject world (SubjectScenes.h) over DATA_DIR; every dump line
// is flushed at once (the harness waits for them), and log lines go to stderr.
#include <charconv>
#include <fstream>
#include <iostream>
#include <string>

#include "hardening/SubjectScenes.h"
#include "platform/World.h"
#include "platform/headless/Driver.h"
#include "platform/headless/HeadlessBackend.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: hardening_subject stores|churn DATA_DIR SEED SCRIPT\n";
        return 2;
    }
    const std::string kind = argv[1];
    if (kind != "stores" && kind != "churn") {
        std::cerr << "hardening_subject: unknown subject " << kind << '\n';
        return 2;
    }
    uint64_t seed = 0;
    const std::string seedText = argv[3];
    if (std::from_chars(seedText.data(), seedText.data() + seedText.size(), seed).ec != std::errc()) {
        std::cerr << "hardening_subject: bad seed " << seedText << '\n';
        return 2;
    }
    std::ifstream script(argv[4]);
    if (!script) {
        std::cerr << "hardening_subject: cannot read " << argv[4] << '\n';
        return 2;
    }
    plat::World world;
    plat::HeadlessBackend backend(world, /*echoLog=*/true);
    world.app().setDataDir(argv[2]);
    world.random().setSeed(seed);
    hardening::loadSubject(world, kind == "churn" ? hardening::Subject::Churn : hardening::Subject::Stores);
    std::cout << std::unitbuf;
    plat::Driver driver(world, backend);
    return driver.runScript(script, std::cout, std::cerr);
}
