/*
 * Fills a ServerOptions from the command line. Each option is bound to a field of the caller's
 * struct, so a setting that is not given keeps the value the struct came with. The database is the
 * exception, since its default is worked out from the environment before parsing.
 */
#include "ServerOptions.h"

#include <CLI/CLI.hpp>

#include <cstdlib>

namespace services {

// A variable that is set but empty counts as unset. With XDG_DATA_HOME unset and HOME=/srv/cats
// the result is sqlite:/srv/cats/.local/share/catcounter-services/services.db.
std::string defaultDatabase() {
    std::string base;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) base = x;
    else if (const char* h = std::getenv("HOME"); h && *h) base = std::string(h) + "/.local/share";
    else base = ".";
    return "sqlite:" + base + "/catcounter-services/services.db";
}

bool parseServerOptions(int argc, char** argv, ServerOptions& o, int& exitCode) {
    CLI::App app{"catcounter-services: accounts, leaderboards, achievements and cloud saves for catcounter"};
    // Must come before the options are added: capture_default_str() records the field's value at
    // that moment for the help text.
    o.database = defaultDatabase();
    app.add_option("--database", o.database, "sqlite:PATH or postgresql://USER@HOST:PORT/DB")->capture_default_str();
    app.add_option("--host", o.host, "address to listen on")->capture_default_str();
    app.add_option("--port", o.port, "port to listen on (0: any free one)")->capture_default_str()->check(CLI::Range(0, 65535));
    app.add_option("--threads", o.threads, "request threads")->capture_default_str()->check(CLI::Range(1, 1024));
    app.add_option("--db-connections", o.dbConnections, "database connections (0: one per thread)")
        ->capture_default_str()
        ->check(CLI::Range(0, 1024));
    // The delimiter lets one argument hold several origins, split at the commas.
    app.add_option("--cors-origin", o.corsOrigins, "an origin whose pages may call the API ('*' for any)")
        ->capture_default_str()
        ->delimiter(',');
    app.add_flag("--trust-proxy", o.trustProxy, "take the client's address from X-Forwarded-For (behind a reverse proxy)");
    app.add_option("--address-rate", o.addressRate, "requests per second from one address (0: no limit)")->capture_default_str();
    app.add_option("--address-burst", o.addressBurst, "burst allowed from one address")->capture_default_str();
    app.add_option("--account-rate", o.accountRate, "requests per second of one account (0: no limit)")->capture_default_str();
    app.add_option("--account-burst", o.accountBurst, "burst allowed for one account")->capture_default_str();
    app.add_option("--signup-rate", o.signupRate, "new accounts and link attempts per second from one address")
        ->capture_default_str();
    app.add_option("--signup-burst", o.signupBurst, "burst of new accounts and link attempts")->capture_default_str();
    app.add_flag("--access-log", o.accessLog, "log one line per request (method, path, status, time)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help arrives here too, as a ParseError whose exit code is 0. exit() prints the help or
        // the error and returns the code for the process.
        exitCode = app.exit(e);
        return false;
    }
    return true;
}

}  // namespace services
