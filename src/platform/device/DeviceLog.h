#pragma once
// What the device services were asked, and what they hold. Every call of Device.h and Com.h records its
// name and its arguments here, so that tests can check what the program asked of the
// device. With QUILLMERE_DEVICE_LOG naming a file, each entry is also appended to it
// as one line ("call arguments"), so that a whole headless run can be checked.

#include <cstddef>
#include <string>
#include <vector>

namespace DeviceLog {

struct Entry {
    std::string call;       // e.g. "SetPowerRequirement"
    std::string arguments;  // e.g. "BKL1: D0 flags=0x1"
};

void Record(const char* call, std::string arguments);

// The most recent entries (at most the last 4096), oldest first.
std::vector<Entry> Entries();

// How many times the call was recorded since the start or the last Clear, counting
// also entries no longer kept.
size_t CountOf(const std::string& call);

void Clear();

// The power requirements held now, as "device state" ("BKL1: D0"), oldest first.
std::vector<std::string> HeldPowerRequirements();

}  // namespace DeviceLog
