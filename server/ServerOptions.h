#pragma once
// The server's settings, from its command line (catcounter-services --help lists them).
#include <string>
#include <vector>

namespace services {

struct ServerOptions {
    std::string database;              // "sqlite:PATH" or "postgresql://..."
    std::string host = "127.0.0.1";
    int port = 8650;                   // 0: any free port (printed when listening)
    int threads = 16;                  // request threads
    int dbConnections = 0;             // 0: one per request thread
    std::vector<std::string> corsOrigins = {"http://127.0.0.1:8080", "http://localhost:8080"};
    bool trustProxy = false;           // take the client's address from X-Forwarded-For
    double addressRate = 50, addressBurst = 200;     // requests per second from one address
    double accountRate = 10, accountBurst = 60;      // requests per second of one account
    double signupRate = 0.2, signupBurst = 20;       // new accounts and link attempts per address
    bool accessLog = false;            // one line per request on stderr
};

// Parses argv; on --help or an error prints and returns false with exitCode set.
bool parseServerOptions(int argc, char** argv, ServerOptions& out, int& exitCode);

// The default database: $XDG_DATA_HOME/catcounter-services/services.db (else ~/.local/share).
std::string defaultDatabase();

}  // namespace services
