// The page's start path (main() of the browser build): the game's scenes on the web backend.
// The page (web/app.js) has put the assets under /assets and the saved profile under /data
// before main runs, and drives the frames itself:
//   - cc_frames(n, warm): n frames of 1/60 s (its requestAnimationFrame loop decides n; a hidden
//     tab runs none, so play holds as under a pop-up, and nothing is caught up when it returns),
//     and with warm one clip more rendered;
//   - cc_pointer / cc_back / cc_text / cc_erase / cc_submit: the player's input;
//   - cc_export / cc_import_check: the profile as one archive, and an archive checked with the
//     save reader before the page replaces anything;
//   - cc_fetch_done (FetchTransport): a request to the services server answered;
//   - cc_services_leaving: the tab goes to the background: the profile goes up now;
//   - cc_run_script (the test build only): the automation driver's script run on this world
//     through the headless backend's clock and input, the page drawing what it does.
#include "platform/web/WebBackend.h"
#include "platform/web/WebProfileTransfer.h"

#include "app/CommandLine.h"
#include "app/Headless.h"
#include "app/Settings.h"
#include "platform/App.h"
#include "platform/Log.h"
#include "platform/OnlineAccount.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "platform/headless/Driver.h"
#include "platform/headless/HeadlessBackend.h"
#include "state/SaveArchive.h"
#include "state/SaveFile.h"

#include <emscripten.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kDataDir = "/data";
// Where an accepted import waits for the page to store it (and reload).
constexpr const char* kImportDir = "/import";

// The one game of the page, alive from main() until the page goes.
struct Game {
    plat::World world;
    plat::web::WebBackend backend{world};
    bool started = false;
    bool warmed = false;
    std::string lastText;       // the export archive or the last message, handed to the page
    std::array<float, 7> layout{};   // cc_layout's answer

    static std::unique_ptr<Game> instance;
};
std::unique_ptr<Game> Game::instance;

bool readFile(const std::string& path, state::Bytes& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

extern "C" {

// warm: whether the clips may render now (the page holds them back until the title is up, so
// the first frames and their pictures have the whole of a slow phone's processor).
EMSCRIPTEN_KEEPALIVE int cc_frames(int n, int warm) {
    Game* game = Game::instance.get();
    if (!game || !game->started) return 0;
    for (int i = 0; i < n && !game->world.app().quitRequested(); ++i) {
        game->backend.setPainting(i == n - 1);   // only the last frame of a refresh is seen
        game->world.step();
    }
    game->backend.setPainting(true);
    // The clips render once the title is up, one a refresh, so none holds up a frame for long
    // (the longest, the music, takes tens of milliseconds; hundreds on a slow phone): first the
    // tunes already asked for, then the rest.
    if (warm && !game->backend.sendPendingClip()) {
        if (!game->warmed) {
            game->warmed = true;
            game->world.sounds().warmUp();
        } else {
            game->world.sounds().warmUpStep();
        }
    }
    return game->world.app().quitRequested() ? 1 : 0;
}

// kind: 0 down, 1 up, 2 move; x, y in reference pixels (the page applies the letterbox).
EMSCRIPTEN_KEEPALIVE void cc_pointer(int kind, float x, float y) {
    Game* game = Game::instance.get();
    if (!game) return;
    using E = plat::InputQueue::Event;
    const E::Kind k = kind == 0 ? E::Down : kind == 1 ? E::Up : E::Move;
    game->backend.input().push({k, {x, y}, {}});
}

// The canvas is w x h device pixels, the system keeping the insets for itself: the view is fitted
// to it and handed to the world. Returns [scale, x, y, left, top, right, bottom]: device pixels per
// reference pixel, where the reference screen's top-left lies, and the view in reference pixels.
EMSCRIPTEN_KEEPALIVE const float* cc_layout(float w, float h, float left, float top, float right, float bottom) {
    Game* game = Game::instance.get();
    if (!game) return nullptr;
    const plat::ScreenView v = plat::ScreenView::fit(w, h, {left, top, right, bottom});
    game->world.setScreenView(v);
    game->layout = {v.scale, v.offsetX, v.offsetY, v.view.left, v.view.top, v.view.right, v.view.bottom};
    return game->layout.data();
}

EMSCRIPTEN_KEEPALIVE void cc_back() {
    Game* game = Game::instance.get();
    if (game) game->backend.input().push({plat::InputQueue::Event::Back, {}, {}});
}

EMSCRIPTEN_KEEPALIVE void cc_text(const char* utf8) {
    Game* game = Game::instance.get();
    if (game && utf8 && *utf8) game->backend.input().push({plat::InputQueue::Event::Text, {}, utf8});
}

EMSCRIPTEN_KEEPALIVE void cc_erase(int n) {
    Game* game = Game::instance.get();
    for (int i = 0; game && i < n; ++i) game->backend.input().push({plat::InputQueue::Event::Erase, {}, {}});
}

EMSCRIPTEN_KEEPALIVE void cc_submit() {
    Game* game = Game::instance.get();
    if (game) game->backend.input().push({plat::InputQueue::Event::Submit, {}, {}});
}

EMSCRIPTEN_KEEPALIVE void cc_services_leaving() {
    Game* game = Game::instance.get();
    if (!game) return;
    if (plat::OnlineAccount* a = game->world.services().gameServices().online()) a->profileLeaving();
}

// The profile's save files as one archive; its bytes are at cc_result() for cc_result_size().
EMSCRIPTEN_KEEPALIVE int cc_export() {
    Game* game = Game::instance.get();
    if (!game) return 0;
    std::vector<state::ArchiveFile> files;
    for (const char* f : state::kSaveFiles) {
        state::Bytes b;
        if (readFile(std::string(kDataDir) + f, b)) files.push_back({f + 1, std::move(b)});
    }
    const state::Bytes tar = state::packSaveArchive(files);
    game->lastText.assign(tar.begin(), tar.end());
    return static_cast<int>(files.size());
}

// Checks an archive with the save reader. Accepted: 1, and its files are under /import for the
// page to store in place of the profile. Refused: 0, and the reason is at cc_result().
EMSCRIPTEN_KEEPALIVE int cc_import_check(const uint8_t* bytes, int size) {
    Game* game = Game::instance.get();
    if (!game) return 0;
    const auto u = state::unpackSaveArchive(state::ByteView(bytes, static_cast<size_t>(size > 0 ? size : 0)));
    std::error_code ec;
    fs::remove_all(kImportDir, ec);
    if (!u.ok()) {
        plat::logWarning("import refused: " + u.error);
        game->lastText = u.error;
        return 0;
    }
    fs::create_directories(kImportDir, ec);
    for (const auto& f : u.files) {
        std::ofstream out(std::string(kImportDir) + "/" + f.name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(f.bytes.data()), static_cast<std::streamsize>(f.bytes.size()));
        if (!out) {
            game->lastText = "The imported files could not be stored.";
            return 0;
        }
    }
    game->lastText.clear();
    plat::logInfo("import accepted: " + std::to_string(u.files.size()) + " save files");
    return 1;
}

EMSCRIPTEN_KEEPALIVE const char* cc_result() { return Game::instance ? Game::instance->lastText.data() : ""; }
EMSCRIPTEN_KEEPALIVE int cc_result_size() { return Game::instance ? static_cast<int>(Game::instance->lastText.size()) : 0; }

#if defined(CATCOUNTER_WEB_TEST_HOOKS)
// Runs a driver script on the live world (which the page started held, with ?driver) and
// returns its output (the dump lines), or "script error: ..." lines. Then the page plays on.
EMSCRIPTEN_KEEPALIVE const char* cc_run_script(const char* text) {
    Game* game = Game::instance.get();
    if (!game) return "";
    std::ostringstream out, err;
    {
        plat::HeadlessBackend headless(game->world, /*echoLog=*/true);
        game->backend.install(/*ownClockAndInput=*/false);
        plat::Driver driver(game->world, headless);
        game->backend.setPainting(false);
        driver.runScriptText(text, out, err);
        game->backend.setPainting(true);
        game->backend.draw(game->world);
    }
    game->lastText = out.str() + err.str();
    // The headless backend has let go of every device: the page's own clock and input again.
    game->backend.install(true);
    game->started = true;
    return game->lastText.c_str();
}

// Where the topmost visible object with the tag is, in reference pixels ("x y"), or "" when
// there is none: a test taps it with a real touch event.
EMSCRIPTEN_KEEPALIVE const char* cc_tag_screen(const char* tag) {
    Game* game = Game::instance.get();
    if (!game || !tag) return "";
    const plat::SceneObject* o = game->world.findWithTag(tag);
    if (!o || !o->activeInHierarchy()) return "";
    const plat::Vec2 p = game->world.worldToScreen(o->worldPosition());
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f %.2f", p.x, p.y);
    game->lastText = buf;
    return game->lastText.c_str();
}

// Where the named object is drawn, in reference pixels ("x y"), or "" when it is not shown: a
// test taps a control of the game's with a real touch event.
EMSCRIPTEN_KEEPALIVE const char* cc_object_screen(const char* name) {
    Game* game = Game::instance.get();
    if (!game || !name) return "";
    const plat::SceneObject* o = game->world.find(name);
    if (!o || !o->activeInHierarchy()) return "";
    const plat::Vec2 p = o->onCanvas() ? plat::World::canvasToScreen(o->worldPosition())
                                       : game->world.worldToScreen(o->worldPosition());
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f %.2f", p.x, p.y);
    game->lastText = buf;
    return game->lastText.c_str();
}

// The text the named object shows ("" when it is not shown or has none): a test reads the
// board's rows as the player sees them.
EMSCRIPTEN_KEEPALIVE const char* cc_object_text(const char* name) {
    Game* game = Game::instance.get();
    if (!game || !name) return "";
    const plat::SceneObject* o = game->world.find(name);
    const plat::Text* t = o && o->activeInHierarchy() ? o->getComponent<plat::Text>() : nullptr;
    game->lastText = t ? t->text : std::string();
    return game->lastText.c_str();
}
#endif

}  // extern "C"

int main(int argc, char** argv) {
    // "--driver" is the page's own word (the test build's ?driver), not an option of the game's
    // command line, which refuses what it does not know.
    // "--services ORIGIN" is the page's too: a services server answers at the page's origin.
    std::vector<const char*> args;
    bool driverAsked = false;
    std::string servicesOrigin;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::string_view(argv[i]) == "--driver") {
            driverAsked = true;
            continue;
        }
        if (i > 0 && i + 1 < argc && std::string_view(argv[i]) == "--services") {
            servicesOrigin = argv[++i];
            continue;
        }
        args.push_back(argv[i]);
    }
    std::string error;
    auto cl = CommandLine::parse(static_cast<int>(args.size()), args.data(), error);
    if (!cl) {
        std::cerr << "catcounter: " << error << '\n';
        return 2;
    }
    Settings settings = Settings::load("/assets");
    // Through the setting's own check: only a bare origin is taken.
    if (!servicesOrigin.empty()) {
        if (Settings::validServerUrl(servicesOrigin)) settings.desktop.gameServicesServer = servicesOrigin;
        else plat::logWarning("the page's origin is not a services server's URL; the local account is used");
    }
    settings.install();
    Game::instance = std::make_unique<Game>();
    Game* game = Game::instance.get();
    game->backend.install();
    // The options panel moves the profile in and out through the page.
    game->world.services().setProfileTransfer(std::make_shared<plat::web::WebProfileTransfer>());
    cl->assetsDir = "/assets";
    cl->dataDir = kDataDir;
    if (!prepareWorld(game->world, *cl, std::cerr)) return 2;
    // With ?driver (the test build) the world waits for cc_run_script before its first frame.
    bool held = false;
#if defined(CATCOUNTER_WEB_TEST_HOOKS)
    held = driverAsked;
#else
    (void)driverAsked;
#endif
    game->started = !held;
    plat::logInfo("catcounter " + std::string(plat::App::version()) + " started in the browser");
    return 0;
}
