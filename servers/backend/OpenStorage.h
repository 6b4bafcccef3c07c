// Chooses the store from the --db value: a PostgreSQL connection URI, or else the path of a SQLite file.
#pragma once

#include "Storage.h"
#include "base/Result.h"

#include <memory>
#include <string>

namespace tessarion::backend {

// True for "postgresql://..." and "postgres://...", the libpq connection URIs.
bool isPostgresUrl(const std::string& db);

// Opens (creating and migrating as needed) the store that db names, with connections connections for
// concurrent use. Fails when it cannot be opened.
base::Result<std::unique_ptr<Storage>> openStorage(const std::string& db, int connections);

}  // namespace tessarion::backend
