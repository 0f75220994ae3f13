/*
 * Lends connections by counting slots: borrow takes a slot, then reuses an idle connection or
 * opens one, and the Lease's destructor returns both through giveBack.
 */
#include "ConnectionPool.h"

namespace services {

ConnectionPool::ConnectionPool(Factory factory, size_t size, Dialect dialect)
    : factory_(std::move(factory)), dialect_(dialect), free_slots_(size == 0 ? 1 : size) {}

ConnectionPool::Lease ConnectionPool::borrow() {
    std::unique_ptr<SqlConnection> c;
    {
        std::unique_lock lock(m_);
        if (!freed_.wait_for(lock, std::chrono::seconds(5), [&] { return free_slots_ > 0; }))
            throw DbUnavailable("every database connection is busy");
        --free_slots_;
        if (!idle_.empty()) {
            c = std::move(idle_.back());
            idle_.pop_back();
        }
    }
    // Connecting happens outside the lock, so a slow database does not hold up threads returning
    // connections. The slot is already counted as taken, so a failed factory must put it back.
    if (!c) {
        try {
            c = factory_();
        } catch (...) {
            std::lock_guard lock(m_);
            ++free_slots_;
            freed_.notify_one();
            throw;
        }
    }
    return Lease(*this, std::move(c));
}

void ConnectionPool::giveBack(std::unique_ptr<SqlConnection> c) {
    if (!c->usable()) c.reset();   // closed outside the lock
    std::lock_guard lock(m_);
    if (c) idle_.push_back(std::move(c));
    ++free_slots_;
    freed_.notify_one();
}

void ConnectionPool::closeAll() {
    // Outlives the lock, so the connections close after it is released.
    std::vector<std::unique_ptr<SqlConnection>> closing;
    {
        std::lock_guard lock(m_);
        closing.swap(idle_);
    }
}

}  // namespace services
