#pragma once
// A fixed number of database connections shared by the request threads. A thread borrows one
// for a transaction and gives it back; a connection that broke is dropped and the next borrower
// opens a new one, so a restarted database is picked up again without a restart of ours.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "SqlEngine.h"

namespace services {

class ConnectionPool {
public:
    using Factory = std::function<std::unique_ptr<SqlConnection>()>;
    ConnectionPool(Factory factory, size_t size, Dialect dialect);

    class Lease {
    public:
        Lease(ConnectionPool& pool, std::unique_ptr<SqlConnection> c) : pool_(&pool), c_(std::move(c)) {}
        Lease(Lease&& o) noexcept : pool_(o.pool_), c_(std::move(o.c_)) {}
        Lease& operator=(Lease&&) = delete;
        ~Lease() {
            if (c_) pool_->giveBack(std::move(c_));
        }
        SqlConnection& operator*() const { return *c_; }
        SqlConnection* operator->() const { return c_.get(); }

    private:
        ConnectionPool* pool_;
        std::unique_ptr<SqlConnection> c_;
    };

    // Waits for a free slot (DbUnavailable after a few seconds) and opens a connection when the
    // slot has none (DbUnavailable when the database cannot be reached).
    Lease borrow();
    Dialect dialect() const { return dialect_; }
    // Closes every idle connection (at shutdown, after the last request).
    void closeAll();

private:
    void giveBack(std::unique_ptr<SqlConnection> c);

    Factory factory_;
    Dialect dialect_;
    std::mutex m_;
    std::condition_variable freed_;
    std::vector<std::unique_ptr<SqlConnection>> idle_;
    size_t free_slots_;   // slots not lent out (idle connections or empty)
};

}  // namespace services
