// Which calls of a hooked function fail instead of reaching the real function, with what result
// and last-error code.
#pragma once
#include <windows.h>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <variant>
#include <vector>

namespace hooks {

template <class R> class FaultPlan {
public:
    using Result = std::conditional_t<std::is_void_v<R>, std::monostate, R>;

    struct Fault {
        Result result;
        DWORD error;
    };

    // Call `number` (counting from 1) fails; with `onward`, every later call too. Where plans
    // overlap, the one added last decides.
    void Add(unsigned number, bool onward, Result result, DWORD error) {
        if (number == 0) throw std::invalid_argument("fault plan: calls count from 1");
        FEntries.push_back({number, onward, {result, error}});
    }

    std::optional<Fault> For(unsigned number) const {
        for (auto it = FEntries.rbegin(); it != FEntries.rend(); ++it)
            if (number == it->number || (it->onward && number > it->number)) return it->fault;
        return std::nullopt;
    }

private:
    struct Entry {
        unsigned number;
        bool onward;
        Fault fault;
    };
    std::vector<Entry> FEntries;
};

} // namespace hooks
