# The PostgreSQL side of the collection store: the server's address (and
# keeping its password out of every text), the store over libpq, opening a
# store by its address, and moving an SQLite collection into another store.
find_package(PostgreSQL REQUIRED)
target_sources(formwick_collect PRIVATE
  server_address.cpp pg_connection.cpp pg_identifiers.cpp pg_copy_text.cpp pg_copy_binary.cpp
  postgres_schema.cpp postgres_store.cpp postgres_reader.cpp postgres_lookups.cpp store_opener.cpp store_move.cpp
  server_fields.cpp store_check.cpp)
target_link_libraries(formwick_collect PRIVATE PostgreSQL::PostgreSQL)
