# The PostgreSQL side of the collection store: the server's address (and
# keeping its password out of every text) and the store over libpq.
find_package(PostgreSQL REQUIRED)
target_sources(formwick_collect PRIVATE server_address.cpp pg_connection.cpp pg_identifiers.cpp pg_copy_text.cpp)
target_link_libraries(formwick_collect PRIVATE PostgreSQL::PostgreSQL)
