// A transaction on one database connection, the same for both stores: rolled back when it ends without
// commit(), so an early return or a failed statement leaves nothing half written.
#pragma once

namespace tessarion::backend {

// Connection has `bool exec(const char* sql)`. `begin` is the statement that opens it: "BEGIN", or SQLite's
// "BEGIN IMMEDIATE" for a writer that must not wait on a lock mid-transaction.
template <class Connection>
class SqlTransaction {
public:
    explicit SqlTransaction(Connection& connection, const char* begin = "BEGIN")
        : connection_(connection),
          begun_(connection.exec(begin)) {}
    ~SqlTransaction()
    {
        if (begun_ && !committed_) connection_.exec("ROLLBACK");
    }
    SqlTransaction(const SqlTransaction&) = delete;
    SqlTransaction& operator=(const SqlTransaction&) = delete;

    bool begun() const { return begun_; }
    bool commit()
    {
        committed_ = connection_.exec("COMMIT");
        return committed_;
    }

private:
    Connection& connection_;
    bool begun_;
    bool committed_ = false;
};

}  // namespace tessarion::backend
