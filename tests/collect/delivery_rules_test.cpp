// Which rules a definition's settings choose, and the order deliveries of
// one run are taken in.
#include "collect/delivery_rules.h"

#include <gtest/gtest.h>

using namespace formwick;

TEST(DeliveryRules, TheDefinitionChoosesWhatADeliveryHolds) {
    struct Case {
        int deleteData, protocol, storageMode;
        DeliveryMode mode;
    };
    const Case cases[] = {
        {0, 0, 0, DeliveryMode::keepsAll},      {0, 1, 0, DeliveryMode::keepsAll},
        {1, 0, 0, DeliveryMode::sinceStart},    {2, 1, 0, DeliveryMode::sinceStart},
        {3, 0, 0, DeliveryMode::keepsAll},      // Xaplink never deletes the data files
        {3, 1, 0, DeliveryMode::sinceTransmit}, // Ryvo deletes them after a transmit that worked
        {3, 1, 1, DeliveryMode::snapshot},      {0, 0, 1, DeliveryMode::snapshot},
    };
    for (const Case& c : cases) {
        CParameters definition;
        definition.startup.deleteData = static_cast<std::uint8_t>(c.deleteData);
        definition.startup.protocol = static_cast<std::uint8_t>(c.protocol);
        definition.dataFiles[1].storageMode = c.storageMode;
        EXPECT_EQ(delivery_mode(definition, 1), c.mode) << c.deleteData << " " << c.protocol << " " << c.storageMode;
        EXPECT_NE(delivery_mode(definition, 0), DeliveryMode::snapshot);
    }
}

TEST(DeliveryRules, DeliveriesOfOneRunAreTakenInTheOrderTheyArrived) {
    const std::vector<std::string> names = {"Counts (10).txt", "Counts (2).txt", "Counts.txt", "Other.txt",
                                            "Counts (x).txt", "Counts (3)"};
    const std::vector<std::optional<long long>> times = {100, 100, 300, 200, std::nullopt, 50};
    const std::vector<std::size_t> order = arrival_order(names, times);
    // No suffix (or one that is no number) first, by time; then (2), (3), (10).
    EXPECT_EQ(order, (std::vector<std::size_t>{4, 3, 2, 1, 5, 0}));
}
