// One ordered log shared by several hooks and the test itself, for asserting call order.
#pragma once
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

namespace hooks {

struct CallEntry {
    std::string name; // the hooked function or the test's marker
    std::string args; // the arguments as text, "7, 0x1f00a8"; empty for markers
    bool operator==(const CallEntry&) const = default;
};

void PrintTo(const CallEntry& entry, std::ostream* os);

class CallLog {
public:
    void Add(std::string name, std::string args);
    // A test's own step between calls, e.g. "OnPaint".
    void Mark(std::string marker) { Add(std::move(marker), {}); }
    void Clear();

    std::vector<CallEntry> Entries() const;
    std::vector<std::string> Names() const;

private:
    mutable std::mutex FMutex;
    std::vector<CallEntry> FEntries;
};

} // namespace hooks
