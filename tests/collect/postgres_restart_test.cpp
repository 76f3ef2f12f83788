// The server stopped as a crash would in the middle of a large delivery,
// then started again: a clear message, nothing half-stored, and the next
// run adds the delivery once. A server of its own (it is stopped).
#include "tests/collect/postgres_test_store.h"

#include <gtest/gtest.h>

namespace formwick::testing {

TEST(PostgresStoreRestart, ServerStoppedMidDelivery) {
    FORMWICK_NEED_POSTGRES(server);
    const TestSchema schema(*server);
    std::string error;
    {
        auto store = schema.open("", error);
        ASSERT_TRUE(store) << error;
        ASSERT_TRUE(deliver(*store, counts_batch("T1", "Counts.txt", 1), 1, 1000)) << store->error();
        std::vector<StoredDelivery> earlier;
        long long id = 0;
        ASSERT_TRUE(store->begin_delivery(counts_table(), "", DeliveryScope::table, earlier));
        ASSERT_TRUE(store->add_batch(counts_batch("T1", "Counts (2).txt", 2), id));
        bool ok = true;
        long long line = 1;
        for (; ok && line <= 300000; ++line) ok = store->add_row({"ART" + std::to_string(line), "5"}, line);
        ASSERT_TRUE(ok) << store->error();
        server->stop_now();
        for (; ok && line <= 600000; ++line) ok = store->add_row({"ART" + std::to_string(line), "5"}, line);
        ok = ok && store->finish_delivery(line - 1);
        EXPECT_FALSE(ok);
        EXPECT_NE(store->error().find("connection to the server was lost"), std::string::npos) << store->error();
        EXPECT_NE(store->error().find("nothing of this delivery was stored"), std::string::npos) << store->error();
    }
    server->start();
    EXPECT_EQ(schema.count("Counts"), "1000");
    EXPECT_EQ(schema.count("batches"), "1");
    auto store = schema.open("", error);
    ASSERT_TRUE(store) << error;
    ASSERT_TRUE(deliver(*store, counts_batch("T1", "Counts (2).txt", 2), 1, 600000)) << store->error();
    EXPECT_EQ(schema.count("Counts"), "601000");
    EXPECT_EQ(schema.count("batches"), "2");
}

} // namespace formwick::testing
