/*
 * Keeps hook calls and test markers in one list, in the order their threads obtained the mutex.
 * Readers receive copies, so they can examine them while hooks keep adding.
 */
#include "tools/instrument/call_log.h"

namespace hooks {

void PrintTo(const CallEntry& entry, std::ostream* os) {
    *os << entry.name;
    // A marker prints as its bare name, without empty parentheses.
    if (!entry.args.empty()) *os << '(' << entry.args << ')';
}

void CallLog::Add(std::string name, std::string args) {
    std::lock_guard lock(FMutex);
    FEntries.push_back({std::move(name), std::move(args)});
}

void CallLog::Clear() {
    std::lock_guard lock(FMutex);
    FEntries.clear();
}

std::vector<CallEntry> CallLog::Entries() const {
    std::lock_guard lock(FMutex);
    return FEntries;
}

std::vector<std::string> CallLog::Names() const {
    std::lock_guard lock(FMutex);
    std::vector<std::string> names;
    for (const CallEntry& entry : FEntries) names.push_back(entry.name);
    return names;
}

} // namespace hooks
