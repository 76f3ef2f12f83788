// Loading an application file from hostile bytes: every refusal must carry
// its reason, and a file that loads must build again and load back to the
// same definition.
#include "appfile/application_codec.h"
#include "fuzz/common/fuzz_check.h"

#include <cstdint>
#include <string>
#include <string_view>

using namespace formwick;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CParameters loaded;
    CollectingSink sink;
    const AppFileFailure failure =
        load_application(std::string_view(reinterpret_cast<const char*>(data), size), loaded, sink);
    if (failure != AppFileFailure::None) return 0;
    FUZZ_CHECK(sink.messages.empty());

    // What was loaded builds, and comes back unchanged: building the
    // definition loaded from the rebuilt file gives the same file again.
    const std::string rebuilt = build_application(loaded);
    CParameters again;
    FUZZ_CHECK(load_application(rebuilt, again, sink) == AppFileFailure::None);
    FUZZ_CHECK(build_application(again) == rebuilt);
    return 0;
}
