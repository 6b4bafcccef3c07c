// Chooses the store from the --db value.
#include "OpenStorage.h"

#include "PostgresStorage.h"
#include "SqliteStorage.h"

namespace tessarion::backend {

// Picks the store by the prefix of db alone, matched case-sensitively; any other string is taken
// as a SQLite path.
bool isPostgresUrl(const std::string& db)
{
    return db.starts_with("postgresql://") || db.starts_with("postgres://");
}

base::Result<std::unique_ptr<Storage>> openStorage(const std::string& db, int connections)
{
    // Both branches convert to a Storage pointer, so callers use either store alike.
    if (isPostgresUrl(db)) return std::unique_ptr<Storage>(TRY(PostgresStorage::open(db, connections)));
    return std::unique_ptr<Storage>(TRY(SqliteStorage::open(db, connections)));
}

}  // namespace tessarion::backend
