# Fuzz target of the web backend: the query-string parser with the value checks.
tessarion_add_fuzzer(backend_query_fuzzer
  ${CMAKE_SOURCE_DIR}/tests/servers/backend/QueryStringFuzzer.cpp
  ${CMAKE_SOURCE_DIR}/servers/backend/QueryString.cpp
  ${CMAKE_SOURCE_DIR}/servers/backend/Text.cpp)

# Whole requests to every script, on a real SQLite store: the request handling, the sessions and the
# tickets are instrumented; the store is the real one.
find_package(PkgConfig REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(OpenSSL REQUIRED)
pkg_check_modules(FUZZ_SODIUM REQUIRED IMPORTED_TARGET libsodium)
pkg_check_modules(FUZZ_ARGON2 REQUIRED IMPORTED_TARGET libargon2)
pkg_check_modules(FUZZ_UTF8PROC REQUIRED IMPORTED_TARGET libutf8proc)
set(backend_dir ${CMAKE_SOURCE_DIR}/servers/backend)
set(common_dir ${CMAKE_SOURCE_DIR}/servers/common)
tessarion_add_fuzzer(backend_request_fuzzer
  ${CMAKE_SOURCE_DIR}/tests/servers/backend/BackendRequestFuzzer.cpp
  ${backend_dir}/BackendService.cpp ${backend_dir}/DatabaseFailures.cpp ${backend_dir}/KnownLogins.cpp
  ${backend_dir}/LimitStore.cpp ${backend_dir}/SignatureFailures.cpp
  ${backend_dir}/LoginLimiter.cpp ${backend_dir}/NameKey.cpp ${backend_dir}/SignUpGate.cpp
  ${backend_dir}/PasswordHasher.cpp ${backend_dir}/Period.cpp ${backend_dir}/QueryString.cpp ${backend_dir}/RecentLogins.cpp
  ${backend_dir}/ReportedWord.cpp ${backend_dir}/Signature.cpp ${backend_dir}/Schema.cpp ${backend_dir}/SqliteStorage.cpp ${backend_dir}/Text.cpp
  ${common_dir}/Digest.cpp ${common_dir}/Log.cpp ${common_dir}/Metrics.cpp ${common_dir}/RateLimitedLog.cpp
  ${common_dir}/Tickets.cpp)
target_link_libraries(backend_request_fuzzer PRIVATE SQLite::SQLite3 OpenSSL::Crypto PkgConfig::FUZZ_SODIUM
  PkgConfig::FUZZ_ARGON2 PkgConfig::FUZZ_UTF8PROC)
