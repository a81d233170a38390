// The swap interval asked for, applied after every creation of the context and read back.
#pragma once
#include <optional>

struct TSwapIntervalRequest {
    // 0 presents at once, n waits for n vertical blanks, -n is adaptive (late frames do not wait).
    std::optional<int> Asked;
};
