// A fixed set of database connections shared by threads: a caller borrows one for the span of an
// operation, waiting while all are in use.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace tessarion::backend {

template <typename Connection>
class ConnectionPool {
public:
    // onBorrow, when given, runs on each connection as it is lent (to repair a dropped one, say).
    explicit ConnectionPool(std::function<void(Connection&)> onBorrow = {}) : onBorrow_(std::move(onBorrow)) {}

    // A borrowed connection, returned to the pool when the lease ends.
    class Lease {
    public:
        Lease(ConnectionPool& pool, Connection* connection) : pool_(pool),
                                                              connection_(connection) {}
        ~Lease() { pool_.giveBack(connection_); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        Connection& operator*() { return *connection_; }
        Connection* operator->() { return connection_; }

    private:
        ConnectionPool& pool_;
        Connection* connection_;
    };

    // Takes connection into the pool, free to borrow. Not while leases are out.
    void add(std::unique_ptr<Connection> connection)
    {
        const std::lock_guard lock(mutex_);
        idle_.push_back(connection.get());
        connections_.push_back(std::move(connection));
    }

    // A connection, as soon as one is free.
    Lease borrow()
    {
        std::unique_lock lock(mutex_);
        returned_.wait(lock, [&] { return !idle_.empty(); });
        Connection* connection = idle_.back();
        idle_.pop_back();
        lock.unlock();
        if (onBorrow_) onBorrow_(*connection);
        return Lease(*this, connection);
    }

private:
    void giveBack(Connection* connection)
    {
        {
            const std::lock_guard lock(mutex_);
            idle_.push_back(connection);
        }
        returned_.notify_one();
    }

    std::function<void(Connection&)> onBorrow_;
    std::vector<std::unique_ptr<Connection>> connections_;
    std::vector<Connection*> idle_;
    std::mutex mutex_;
    std::condition_variable returned_;
};

}  // namespace tessarion::backend
