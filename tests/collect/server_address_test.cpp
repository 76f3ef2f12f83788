#include "collect/server_address.h"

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
