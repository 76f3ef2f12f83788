// The main of the unit tests: each test gets a run of its own, made and
// made current on the test's thread before the fixture is built and
// dropped after it, as every entry point that calls the runtime makes its
// run. A test that plays a run on a host (which makes its own) is
// unaffected; a thread a test starts has no run until it makes one.
#include "runtime/run/run_context.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class RunPerTest final : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override { run_ = std::make_unique<formwick::CurrentRun>(); }
    void OnTestEnd(const ::testing::TestInfo&) override { run_.reset(); }

private:
    std::unique_ptr<formwick::CurrentRun> run_;
};

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new RunPerTest);
    return RUN_ALL_TESTS();
}
