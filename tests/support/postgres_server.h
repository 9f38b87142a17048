#pragma once
// A real PostgreSQL server for one test: a cluster made with initdb in a scratch folder, started with
// pg_ctl on a Unix socket in that folder only (no TCP), stopped and removed at the end. The server
// refuses to run as root, so under root it runs as nobody.
#include <memory>
#include <string>

namespace hx::testing {

class PostgresServer {
  public:
    PostgresServer();
    ~PostgresServer();
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }
    // A libpq URI of a database on this server.
    std::string uri(const std::string& database) const;
    // A fresh empty database; false (and error()) when it cannot be made.
    bool create_database(const std::string& name);

  private:
    bool run(const std::string& command);

    std::string dir_;
    std::string bin_;
    std::string as_user_;  // the command prefix that drops root, or empty
    int port_ = 0;
    bool ok_ = false;
    bool started_ = false;
    std::string error_;
};

// Where one test's store lives, as --db would say it: for "postgres", a fresh database on a server of
// its own (kept in `server`), else a fresh SQLite file. Empty, with the reason in `error`, when the
// server cannot start.
std::string scratch_store(const std::string& kind, std::unique_ptr<PostgresServer>& server, std::string& error);

}  // namespace hx::testing
