# The PostgreSQL store's tests: the address and COPY rules need no server;
# the store's tests run against a private server that a CTest fixture
# starts and stops (tests/support/postgres_server.cmake), the restart test
# against one of its own, since it stops it.
formwick_add_test(server_address_tests
  SOURCES server_address_test.cpp pg_identifiers_test.cpp pg_copy_text_test.cpp LIBS formwick_collect)

include(${PROJECT_SOURCE_DIR}/tests/support/postgres_server.cmake)
formwick_postgres_fixture(PostgresServer)
formwick_add_postgres_test(postgres_store_tests FIXTURE PostgresServer
  SOURCES postgres_faults_test.cpp postgres_contract_test.cpp store_contract_test.cpp postgres_concurrency_test.cpp
          postgres_move_test.cpp postgres_lookups_test.cpp postgres_test_store.cpp
  LIBS formwick_collect formwick_runtime SQLite::SQLite3)
formwick_postgres_fixture(PostgresRestartServer)
formwick_add_postgres_test(postgres_restart_tests FIXTURE PostgresRestartServer
  SOURCES postgres_restart_test.cpp postgres_test_store.cpp LIBS formwick_collect)
