// Chooses the store from the --db value.
#include "OpenStorage.h"

#include "PostgresStorage.h"
#include "SqliteStorage.h"

namespace tessarion::backend {

bool isPostgresUrl(const std::string& db)
{
    return db.starts_with("postgresql://") || db.starts_with("postgres://");
}

std::unique_ptr<Storage> openStorage(const std::string& db, int connections, std::string& error)
{
    if (isPostgresUrl(db)) return PostgresStorage::open(db, connections, error);
    return SqliteStorage::open(db, connections, error);
}

}  // namespace tessarion::backend
