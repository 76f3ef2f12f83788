#include "collect/pg_connection.h"
#include "collect/server_address.h"
#include "collect/server_fields.h"

#include <gtest/gtest.h>

using namespace formwick;

// What a connection shows: never its password, however it was typed.
TEST(ServerAddress, ShownWithoutPassword) {
    struct Case {
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        {"postgresql://ann:s3cretpw@db.example/stock", "postgresql://ann@db.example/stock"},
        {"postgres://ann:s3cretpw@db.example:5433/stock?sslmode=require", "postgres://ann@db.example:5433/stock?sslmode=require"},
        {"POSTGRESQL://ann:s3cretpw@db.example/stock", "POSTGRESQL://ann@db.example/stock"},
        {"postgresql://:s3cretpw@db.example/stock", "postgresql://@db.example/stock"},
        {"postgresql://ann:@db.example/stock", "postgresql://ann@db.example/stock"},
        {"postgresql://ann:s3cretpw@[::1]:5432/stock", "postgresql://ann@[::1]:5432/stock"},
        {"postgresql://ann:s3%40cretpw@db.example/stock", "postgresql://ann@db.example/stock"},
        // '@', '/', '?' typed into a password unencoded
        {"postgresql://ann:s3@cretpw@db.example/stock", "postgresql://ann@db.example/stock"},
        {"postgresql://ann:s3/cr?et@pw@db.example/stock?sslmode=disable", "postgresql://ann@db.example/stock?sslmode=disable"},
        // the password as a parameter, first, last, alone, encoded key
        {"postgresql://db.example/stock?password=s3cretpw", "postgresql://db.example/stock"},
        {"postgresql://db.example/stock?password=s3cretpw&sslmode=require", "postgresql://db.example/stock?sslmode=require"},
        {"postgresql://db.example/stock?sslmode=require&password=s3cretpw&connect_timeout=5",
         "postgresql://db.example/stock?sslmode=require&connect_timeout=5"},
        {"postgresql://db.example/stock?pass%77ord=s3cretpw", "postgresql://db.example/stock"},
        {"postgresql://ann:s3cretpw@db.example/stock?password=s3cretpw", "postgresql://ann@db.example/stock"},
        // nothing to take away
        {"postgresql://ann@db.example/stock", "postgresql://ann@db.example/stock"},
        {"postgresql://[::1]:5432/stock", "postgresql://[::1]:5432/stock"},
        {"postgresql:///stock?host=/run/postgresql", "postgresql:///stock?host=/run/postgresql"},
        {"postgresql://db.example/stock?application_name=a@b", "postgresql://db.example/stock?application_name=a@b"},
        {"postgresql://db.example/stock?passfile=/home/ann/.pgpass", "postgresql://db.example/stock?passfile=/home/ann/.pgpass"},
        // an '@' in a parameter after a port: more goes than needed, never
        // the password
        {"postgresql://db.example:5432/stock?application_name=a@b&password=s3cretpw", "postgresql://db.example@b"},
        // files are files
        {"counts.sqlite", "counts.sqlite"},
        {"ann:s3cretpw@store.sqlite", "ann:s3cretpw@store.sqlite"},
    };
    for (const Case& c : cases) {
        const std::string shown = without_password(c.typed);
        EXPECT_EQ(shown, c.shown) << c.typed;
        if (is_server_address(c.typed)) {
            EXPECT_EQ(shown.find("s3"), std::string::npos) << c.typed;
        }
    }
}

TEST(ServerAddress, ServerOrFile) {
    EXPECT_TRUE(is_server_address("postgresql://h/d"));
    EXPECT_TRUE(is_server_address("postgres://h/d"));
    EXPECT_TRUE(is_server_address("PostgreSQL://h/d"));
    EXPECT_FALSE(is_server_address("postgresql:/h/d"));
    EXPECT_FALSE(is_server_address("postgresql.sqlite"));
    EXPECT_FALSE(is_server_address("./postgresql://x"));
    EXPECT_FALSE(is_server_address(""));
}

// The client library may quote a piece of a password it took for a host.
TEST(ServerAddress, MessagesLoseThePassword) {
    const std::string uri = "postgresql://ann:pa55@word@db.example/stock?password=other%20one";
    const std::string message = scrub_password(
        "could not translate host name \"word@db.example\": pa55@word, other one, other%20one", uri);
    EXPECT_EQ(message.find("pa55"), std::string::npos) << message;
    EXPECT_EQ(message.find("word@"), std::string::npos) << message;
    EXPECT_EQ(message.find("other"), std::string::npos) << message;
    EXPECT_NE(message.find("db.example"), std::string::npos) << message;
    EXPECT_EQ(scrub_password("no password here", "postgresql://ann@db/stock"), "no password here");
}

TEST(ServerAddress, SchemaNames) {
    std::string why;
    EXPECT_TRUE(valid_schema_name("formwick", why));
    EXPECT_TRUE(valid_schema_name("Stock counts 2026", why));
    EXPECT_TRUE(valid_schema_name(std::string(63, 'x'), why));
    EXPECT_FALSE(valid_schema_name(std::string(64, 'x'), why));
    EXPECT_NE(why.find("63"), std::string::npos);
    EXPECT_FALSE(valid_schema_name("", why));
    EXPECT_FALSE(valid_schema_name(std::string("a\0b", 3), why));
}

// A connection typed field by field makes a URI that libpq reads back to
// the same fields, whatever the characters; the password goes in only when
// given, and never comes back out of the fields.
TEST(ServerAddress, FieldsMakeAUriAndBack) {
    const ServerFields cases[] = {
        {"db.example", "5433", "stock", "ann"},
        {"127.0.0.1", "", "stock counts", "desk 2"},
        {"::1", "5432", "st/ock?", "a@b:c"},
        {"/run/postgresql", "5432", "stock", "ann"},
        {"db.example", "", "", ""},
    };
    for (const ServerFields& f : cases) {
        SCOPED_TRACE(f.host + " " + f.database + " " + f.user);
        const std::string uri = server_uri(f, "p@ss:w/rd?");
        EXPECT_TRUE(is_server_address(uri));
        const auto back = server_fields(uri);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->host, f.host);
        EXPECT_EQ(back->port, f.port);
        EXPECT_EQ(back->database, f.database);
        EXPECT_EQ(back->user, f.user);
        EXPECT_NE(uri.find("p%40ss%3Aw%2Frd%3F"), std::string::npos);
        EXPECT_EQ(without_password(uri).find("p%40ss"), std::string::npos);
        EXPECT_EQ(server_uri(f).find("p%40ss"), std::string::npos);
    }
    EXPECT_FALSE(server_fields("Collection.sqlite"));
}

// The client library's messages made one readable line, without the password.
TEST(ServerAddress, ClientMessagesOnOneLine) {
    EXPECT_EQ(pg_clean_message("connection to server at \"h\", port 1 failed: Connection refused\n\tIs the server "
                               "running on that host?\n",
                               "postgresql://ann@h:1/db"),
              "connection to server at \"h\", port 1 failed: Connection refused. Is the server running on that host?");
    EXPECT_EQ(pg_clean_message("FATAL:  password authentication failed for user \"ann\"\n",
                               "postgresql://ann:hunter22@h/db"),
              "FATAL: password authentication failed for user \"ann\"");
    EXPECT_EQ(pg_clean_message("bad password hunter22:\nretry", "postgresql://ann:hunter22@h/db"), "bad password ***: retry");
}
