/*
 * Sets up a private PostgreSQL server in a scratch folder and removes both when the object is
 * destroyed. The constructor finds the programs, makes the folder, runs initdb and starts the
 * server; the first step to fail leaves its reason in error_ and ends the work. Clients connect
 * through a Unix socket in that folder, using the address from uri().
 */
#include "support/postgres_server.h"

#include "support/service_process.h"

#include <libpq-fe.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace hx::testing {

namespace {

namespace fs = std::filesystem;

// Debian keeps the server's programs out of PATH, under /usr/lib/postgresql/<major>/bin.
std::string find_bin_dir() {
    std::string best;
    int best_major = -1;
    std::error_code ec;
    // With the error code, a missing folder gives an empty loop and so an empty result instead of
    // an exception.
    for (const auto& e : fs::directory_iterator("/usr/lib/postgresql", ec)) {
        int major = std::atoi(e.path().filename().c_str());
        // Versions are compared as numbers, so 15 beats 9, and one without both programs is passed
        // over.
        if (major > best_major && fs::exists(e.path() / "bin" / "initdb") && fs::exists(e.path() / "bin" / "pg_ctl")) {
            best_major = major;
            best = (e.path() / "bin").string();
        }
    }
    return best;
}

// Binds to port 0, reads which port the kernel chose and lets it go again; 0 means failure. The
// server opens no TCP port, so the number serves to name its socket file.
int free_port() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    if (fd >= 0) ::close(fd);
    return port;
}

std::string read_tail(const std::string& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    std::string text = s.str();
    return text.size() > 2000 ? text.substr(text.size() - 2000) : text;
}

}  // namespace

PostgresServer::PostgresServer() {
    bin_ = find_bin_dir();
    if (bin_.empty()) {
        error_ = "no PostgreSQL server programs under /usr/lib/postgresql (Debian package postgresql)";
        return;
    }
    // Under /tmp: a Unix socket's path must stay short, and nobody must be able to reach it.
    std::string pattern = (fs::temp_directory_path() / "hexstead-pg-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        error_ = "cannot make a scratch folder";
        return;
    }
    // Set only once the folder exists, so the destructor removes nothing that was not made here.
    dir_ = pattern;
    fs::create_directories(dir_ + "/socket");
    // PostgreSQL refuses to run as root, so its commands are then run as user 65534. The folder is
    // handed over after the socket folder is made, so that one changes owner too.
    if (geteuid() == 0) {
        as_user_ = "setpriv --reuid=65534 --regid=65534 --clear-groups -- ";
        if (std::system(("chown -R 65534:65534 " + dir_).c_str()) != 0) {
            error_ = "cannot hand the scratch folder to nobody";
            return;
        }
    }
    port_ = free_port();
    if (!run("'" + bin_ + "/initdb' --no-sync --auth=trust --username=hexstead --encoding=UTF8 --locale=C -D '" +
             dir_ + "/data' > '" + dir_ + "/initdb.log' 2>&1")) {
        error_ = "initdb failed: " + read_tail(dir_ + "/initdb.log");
        return;
    }
    // Durability is not what these tests are about; without fsync the server keeps up on a small machine.
    std::string options = "-k " + dir_ + "/socket -p " + std::to_string(port_) +
                          " -c listen_addresses= -c fsync=off -c synchronous_commit=off -c full_page_writes=off";
    // With -w the command returns once the server takes connections, or fails after 30 seconds, so
    // a database can be created straight away.
    if (!run("'" + bin_ + "/pg_ctl' -w -t 30 -D '" + dir_ + "/data' -l '" + dir_ + "/server.log' -o '" + options +
             "' start > '" + dir_ + "/pg_ctl.log' 2>&1")) {
        error_ = "pg_ctl start failed: " + read_tail(dir_ + "/pg_ctl.log") + read_tail(dir_ + "/server.log");
        return;
    }
    started_ = true;
    ok_ = true;
}

// The server is stopped before its files go. An immediate stop skips the orderly shutdown, which
// data about to be deleted does not need.
PostgresServer::~PostgresServer() {
    if (started_) run("'" + bin_ + "/pg_ctl' -w -D '" + dir_ + "/data' -m immediate stop > /dev/null 2>&1");
    if (!dir_.empty()) {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
}

bool PostgresServer::run(const std::string& command) {
    return std::system((as_user_ + command).c_str()) == 0;
}

std::string PostgresServer::uri(const std::string& database) const {
    // The host is given as a parameter because it is a folder path: libpq then looks for the
    // socket there.
    return "postgresql://hexstead@/" + database + "?host=" + dir_ + "/socket&port=" + std::to_string(port_);
}

bool PostgresServer::create_database(const std::string& name) {
    // A connection needs an existing database, and initdb always makes this one.
    PGconn* c = PQconnectdb(uri("postgres").c_str());
    bool ok = PQstatus(c) == CONNECTION_OK;
    if (ok) {
        // The name is the test's own constant; CREATE DATABASE takes no parameters.
        PGresult* r = PQexec(c, ("CREATE DATABASE \"" + name + "\"").c_str());
        ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
    }
    // Read before PQfinish, which frees the connection and its message.
    if (!ok) error_ = PQerrorMessage(c);
    PQfinish(c);
    return ok;
}

// For PostgreSQL the caller receives the server through the pointer and must keep it as long as
// the address is used. Any other kind gets a file path in a new folder and leaves the pointer
// alone. An empty result means failure, with the reason in error.
std::string scratch_store(const std::string& kind, std::unique_ptr<PostgresServer>& server, std::string& error) {
    if (kind != "postgres") return (fresh_temp_dir(kind) / "boards.db").string();
    server = std::make_unique<PostgresServer>();
    if (!server->ok() || !server->create_database("boards")) {
        error = server->error();
        return {};
    }
    return server->uri("boards");
}

}  // namespace hx::testing
