// catcounter-services: opens the database (migrating its schema), serves the API until SIGTERM
// or SIGINT, then lets the requests in flight finish and closes the database.
#include <httplib.h>
#include <signal.h>
#include <sys/socket.h>

#include <cstdio>
#include <filesystem>
#include <thread>

#include "ConnectionPool.h"
#include "PostgresConnection.h"
#include "Schema.h"
#include "ServerOptions.h"
#include "ServicesApi.h"
#include "SqliteConnection.h"
#include "Storage.h"

namespace {

std::unique_ptr<services::ConnectionPool> openPool(const services::ServerOptions& o) {
    const size_t size = static_cast<size_t>(o.dbConnections > 0 ? o.dbConnections : o.threads);
    const std::string& db = o.database;
    if (db.rfind("sqlite:", 0) == 0) {
        const std::string path = db.substr(7);
        if (path.empty()) throw std::runtime_error("--database sqlite: needs a file path");
        const auto parent = std::filesystem::path(path).parent_path();
        if (!parent.empty()) std::filesystem::create_directories(parent);
        auto writeLock = std::make_shared<std::mutex>();
        return std::make_unique<services::ConnectionPool>(
            [path, writeLock] { return std::make_unique<services::SqliteConnection>(path, writeLock); }, size,
            services::Dialect::Sqlite);
    }
    if (db.rfind("postgresql://", 0) == 0 || db.rfind("postgres://", 0) == 0) {
        // A database that does not answer fails the request after a few seconds, not minutes.
        setenv("PGCONNECT_TIMEOUT", "3", 0);
        return std::make_unique<services::ConnectionPool>(
            [db] { return std::make_unique<services::PostgresConnection>(db); }, size, services::Dialect::Postgres);
    }
    throw std::runtime_error("--database is sqlite:PATH or postgresql://...");
}

// The engine and where, without a password that a URL may carry.
std::string describe(const std::string& db) {
    if (db.rfind("sqlite:", 0) == 0) return db;
    const auto at = db.find('@');
    const auto scheme = db.find("://");
    if (at == std::string::npos || scheme == std::string::npos) return db.substr(0, db.find('?'));
    return db.substr(0, scheme + 3) + "..." + db.substr(at, db.find('?', at) - at);
}

}  // namespace

int main(int argc, char** argv) {
    services::ServerOptions options;
    int exitCode = 0;
    if (!services::parseServerOptions(argc, argv, options, exitCode)) return exitCode;

    // The signals are taken by one thread of ours (sigwait), never by a request thread.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    std::unique_ptr<services::ConnectionPool> pool;
    try {
        pool = openPool(options);
        const int before = services::migrate(*pool);
        std::fprintf(stderr, "catcounter-services: database %s, schema version %d%s\n", describe(options.database).c_str(),
                     services::schemaVersion(), before < services::schemaVersion() ? " (migrated)" : "");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "catcounter-services: cannot open the database: %s\n", e.what());
        return 1;
    }

    services::Storage storage(*pool);
    services::ServicesApi api(storage, options);
    httplib::Server server;
    const size_t threads = static_cast<size_t>(options.threads);
    server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    server.set_keep_alive_max_count(1000);
    server.set_keep_alive_timeout(2);
    server.set_read_timeout(10);
    server.set_write_timeout(10);
    server.set_tcp_nodelay(true);
    api.install(server);
    // The library listens with a backlog of 5: a crowd of players connecting at once would see
    // their connections dropped and retried a second later. The listening socket is taken here
    // and given a real backlog once bound (a second listen() only changes the backlog).
    int listener = -1;
    server.set_socket_options([&listener](int sock) {
        const int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        listener = sock;
    });

    int port = options.port;
    if (port == 0) port = server.bind_to_any_port(options.host);
    else if (!server.bind_to_port(options.host, port)) port = -1;
    if (port <= 0) {
        std::fprintf(stderr, "catcounter-services: cannot listen on %s:%d\n", options.host.c_str(), options.port);
        return 1;
    }
    if (listener >= 0) ::listen(listener, 1024);
    std::printf("catcounter-services: listening on http://%s:%d\n", options.host.c_str(), port);
    std::fflush(stdout);

    std::thread stopper([&server, stopSignals] {
        int sig = 0;
        sigwait(&stopSignals, &sig);
        std::fprintf(stderr, "catcounter-services: %s: finishing the requests in flight\n", sig == SIGTERM ? "SIGTERM" : "SIGINT");
        server.stop();
    });
    const bool served = server.listen_after_bind();
    if (!served && server.is_running()) std::fprintf(stderr, "catcounter-services: the listener failed\n");
    // listen_after_bind() returns once the request threads have finished their requests.
    if (stopper.joinable()) {
        // If the listener ended by itself, wake the signal thread so it can be joined.
        pthread_kill(stopper.native_handle(), SIGTERM);
        stopper.join();
    }
    pool->closeAll();
    std::fprintf(stderr, "catcounter-services: stopped; database closed\n");
    return 0;
}
