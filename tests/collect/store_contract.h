// The contract every collection store keeps, as a table of delivery
// situations run through the CollectionStore interface. A store joins it
// with a file of its own that instantiates the suite:
//   INSTANTIATE_TEST_SUITE_P(Postgres, StoreContract, ::testing::Values(StoreUnderTest{...}));
// and is linked with store_contract_test.cpp.
#pragma once

#include "collect/collection_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace formwick::testing {

struct StoreUnderTest {
    std::string name;
    // A new, empty store of its own for each case; `dir` is a fresh folder
    // the case may use. Nothing, with the reason in `error`, when it cannot
    // be had (the case then fails).
    std::function<std::unique_ptr<CollectionStore>(const std::filesystem::path& dir, std::string& error)> open;
    // The rows of `table` in that store, each "terminal|batch kind|line|Var 1|Var 2",
    // ordered by batch and line.
    std::function<std::vector<std::string>(const std::filesystem::path& dir, const std::string& table)> rows;
    // The labels table's rows of `table`, each "name|label|kind", by position.
    std::function<std::vector<std::string>(const std::filesystem::path& dir, const std::string& table)> labels;
};

inline std::ostream& operator<<(std::ostream& out, const StoreUnderTest& s) { return out << s.name; }

class StoreContract : public ::testing::TestWithParam<StoreUnderTest> {};

} // namespace formwick::testing
