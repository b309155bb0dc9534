/*
 * Keeps one process-wide log of device calls. Record feeds a bounded queue of entries, a count per
 * call name and, if set, a mirror file. Clear empties the queue and the counts but leaves the
 * mirror alone.
 */
#include "platform/device/DeviceLog.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>

namespace DeviceLog {
namespace {

constexpr size_t kKeptEntries = 4096;

struct Log {
    std::deque<Entry> entries;
    std::map<std::string, size_t> counts;
    FILE* mirror = nullptr;
    std::string mirrorPath;
};

Log& TheLog() {
    // Never destroyed: device calls may come from static destructors at exit.
    static auto* log = new Log();
    return *log;
}

void Mirror(Log& log, const Entry& entry) {
    const char* setting = std::getenv("QUILLMERE_DEVICE_LOG");
    std::string path = setting ? setting : "";
    // The variable is read for each entry, so the mirror can start, move or stop during a run. The
    // path is remembered even when opening fails, so a failed file is not tried again until the
    // setting changes.
    if (path != log.mirrorPath) {
        if (log.mirror) std::fclose(log.mirror);
        log.mirror = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
        if (log.mirror) std::setvbuf(log.mirror, nullptr, _IOLBF, 0);
        log.mirrorPath = path;
    }
    if (log.mirror) std::fprintf(log.mirror, "%s %s\n", entry.call.c_str(), entry.arguments.c_str());
}

}  // namespace

void Record(const char* call, std::string arguments) {
    Log& log = TheLog();
    Entry entry{call, std::move(arguments)};
    ++log.counts[entry.call];
    // Must come before the move below, which takes the entry's strings away.
    Mirror(log, entry);
    log.entries.push_back(std::move(entry));
    if (log.entries.size() > kKeptEntries) log.entries.pop_front();
}

std::vector<Entry> Entries() {
    const Log& log = TheLog();
    return std::vector<Entry>(log.entries.begin(), log.entries.end());
}

size_t CountOf(const std::string& call) {
    const Log& log = TheLog();
    auto it = log.counts.find(call);
    return it == log.counts.end() ? 0 : it->second;
}

void Clear() {
    Log& log = TheLog();
    log.entries.clear();
    log.counts.clear();
}

}  // namespace DeviceLog
