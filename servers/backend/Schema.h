// The backend's tables, written once for both stores: the schema migrations of the SQLite and the
// PostgreSQL store, made from one text by the words the two databases spell differently.
#pragma once

#include <string>
#include <vector>

namespace tessarion::backend::schema {

enum class Dialect { Sqlite,
    Postgres };

// The schema version this build migrates to; the stores record it in the database.
inline constexpr int version = 5;

// Entry i takes the schema from version i to i + 1. Entries are never edited once released (SQLite
// keeps the text of every CREATE statement in the file); a change of schema appends an entry. The
// PostgreSQL store has the counts of the login and sign-up limits too, which its nodes share, and fills
// the name keys of existing accounts itself after migration 3 (SQLite's does so in SQL, through the
// function tessarion_name_key).
const std::vector<std::string>& migrations(Dialect dialect);

}  // namespace tessarion::backend::schema
