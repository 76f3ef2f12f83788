// The expectation probe over the runtime of this project: the values of the
// field references and the message box the runtime shows, in the run it is
// handed. Read while the runtime waits for input, as the player does.
#pragma once

#include "simulator/core/runner/expectation_probe.h"

namespace formwick {

class RunContext;

class RuntimeProbe final : public ExpectationProbe {
  public:
    explicit RuntimeProbe(const RunContext& run) : run_(run) {}
    std::string value(int code) override;
    bool message_box(std::string& text, BoxKind& kind) override;

  private:
    const RunContext& run_;
};

} // namespace formwick
