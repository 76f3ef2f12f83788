# The PostgreSQL store's tests: the address and COPY rules need no server.
formwick_add_test(server_address_tests
  SOURCES server_address_test.cpp pg_identifiers_test.cpp pg_copy_text_test.cpp LIBS formwick_collect)
