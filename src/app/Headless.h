#pragma once
// Runs the game headless under the automation driver (the --headless path of main()).
#include "app/CommandLine.h"
#include "platform/headless/HeadlessBackend.h"

#include <iosfwd>
#include <vector>

namespace plat { class World; }

// Sets up a world from the command line (assets, data directory, seed, scenes) and loads the
// first scene, or --scene after one frame of the first scene so the long-lived stores have
// started. Returns false (with a message on err) when the scene does not exist.
bool prepareWorld(plat::World& world, const CommandLine& cl, std::ostream& err);

// The whole --headless run: 0 on success, 2 on a script error or bad setup. `earlier` are log
// lines written before the run began (the settings' load), recorded first by its backend.
int runHeadless(const CommandLine& cl, std::ostream& out, std::ostream& err,
                const std::vector<plat::LogRecord>& earlier = {});
