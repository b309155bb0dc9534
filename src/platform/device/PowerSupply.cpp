/*
 * Builds one power status from the small text files of a power-supply folder. ReadPowerSupplies
 * walks the subfolders once, turning each battery that counts into a Battery record and counting
 * the external supplies and how many of them are online. The percentage, flags and times are then
 * worked out from those records without further reads. A number that is missing or malformed
 * becomes an empty optional, which is carried through the sums until it ends as one of the unknown
 * codes. No state is kept between calls.
 */
#include "platform/device/PowerSupply.h"

#include <dirent.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <vector>

namespace {

// The first line of a small attribute file, without its line end.
std::string ReadLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return line;
}

// A non-negative number, or nothing when the file is missing or holds something else.
std::optional<long long> ReadNumber(const std::string& path) {
    // Fifteen digits are far more than any battery reports and keep the arithmetic
    // below (times 3600) inside 64 bits.
    std::string word = ReadLine(path);
    if (word.empty() || word.size() > 15) return std::nullopt;
    char* end = nullptr;
    long long value = std::strtoll(word.c_str(), &end, 10);
    // strtoll stops at the first character it cannot use, so "12 x" leaves end on the blank and is
    // refused. A negative reading counts as unknown too.
    if (*end != '\0' || value < 0) return std::nullopt;
    return value;
}

struct Battery {
    std::optional<long long> percent;
    std::optional<long long> secondsLeft;  // on this charge, while discharging
    std::optional<long long> secondsFull;  // on a full charge, at the present drain
    bool charging = false;
    bool discharging = false;
    bool onExternalPower = false;  // charging, full or held at its level
};

std::optional<long long> SecondsAt(std::optional<long long> amount, std::optional<long long> rate) {
    // A rate of zero would divide by zero, so it gives no time. Example: an amount of 30000000 at
    // a rate of 15000000 gives 30000000 * 3600 / 15000000 = 7200 seconds.
    if (!amount || !rate || *rate <= 0) return std::nullopt;
    return *amount * 3600 / *rate;
}

Battery ReadBattery(const std::string& folder) {
    Battery battery;
    std::string status = ReadLine(folder + "/status");
    battery.charging = status == "Charging";
    battery.discharging = status == "Discharging";
    battery.onExternalPower = battery.charging || status == "Full" || status == "Not charging";
    // Energy in microwatt-hours and power in microwatts, or charge in microampere-hours
    // and current in microamperes, depending on the battery's driver.
    auto now = ReadNumber(folder + "/energy_now");
    auto full = ReadNumber(folder + "/energy_full");
    auto rate = ReadNumber(folder + "/power_now");
    // All three values are switched together, because energy divided by current would not give a
    // time. A missing rate alone does not cause the switch; it only leaves the times computed from
    // it unknown.
    if (!now || !full) {
        now = ReadNumber(folder + "/charge_now");
        full = ReadNumber(folder + "/charge_full");
        rate = ReadNumber(folder + "/current_now");
    }
    battery.percent = ReadNumber(folder + "/capacity");
    // Adding half of full rounds to the nearest percent: 2 of 3 gives (200 + 1) / 3 = 67.
    if (!battery.percent && now && full && *full > 0) battery.percent = (*now * 100 + *full / 2) / *full;
    // The amount now can exceed the full amount. The cap keeps the mean within 100 as well, so it
    // fits the BYTE it is later cast to.
    if (battery.percent && *battery.percent > 100) battery.percent = 100;
    // Both times are set only in this branch, so a battery that is not discharging leaves them
    // empty.
    if (battery.discharging) {
        battery.secondsLeft = ReadNumber(folder + "/time_to_empty_now");
        if (!battery.secondsLeft) battery.secondsLeft = SecondsAt(now, rate);
        battery.secondsFull = SecondsAt(full, rate);
    }
    return battery;
}

DWORD Seconds(const std::optional<long long>& value) {
    // The unknown code is itself a DWORD value, so a time that reaches it is reported as unknown
    // instead of being cut to 32 bits.
    if (!value || *value >= static_cast<long long>(BATTERY_LIFE_UNKNOWN)) return BATTERY_LIFE_UNKNOWN;
    return static_cast<DWORD>(*value);
}

// Several batteries (some laptops have two) count as one: the mean charge, the sum of
// their times when every time is known.
std::optional<long long> Sum(const std::vector<Battery>& batteries, std::optional<long long> Battery::*field) {
    long long total = 0;
    for (const Battery& battery : batteries) {
        // One empty value makes the whole sum unknown, since a partial total would pass for a
        // complete one. An empty list would give 0, which is why ReadPowerSupplies tests for no
        // batteries before it calls this.
        if (!(battery.*field)) return std::nullopt;
        total += *(battery.*field);
    }
    return total;
}

// The level flags add up: 4 percent sets both LOW and CRITICAL, while 33 to 66 percent sets none
// of the three. Without a percentage the unknown code is returned alone, even when a battery is
// charging.
BYTE BatteryFlags(const std::vector<Battery>& batteries, std::optional<long long> percent) {
    if (batteries.empty()) return BATTERY_FLAG_NO_BATTERY;
    if (!percent) return BATTERY_FLAG_UNKNOWN;
    BYTE flags = 0;
    if (*percent > 66) flags |= BATTERY_FLAG_HIGH;
    if (*percent < 33) flags |= BATTERY_FLAG_LOW;
    if (*percent < 5) flags |= BATTERY_FLAG_CRITICAL;
    for (const Battery& battery : batteries)
        if (battery.charging) flags |= BATTERY_FLAG_CHARGING;
    return flags;
}

// An online supply decides first, then a listed supply that is not online. The battery states are
// used only when no supply is listed, and there one battery on external power outweighs another
// that is discharging.
BYTE AcLine(const std::vector<Battery>& batteries, int supplies, int suppliesOnline) {
    if (batteries.empty() || suppliesOnline > 0) return AC_LINE_ONLINE;
    if (supplies > 0) return AC_LINE_OFFLINE;
    // No mains supply listed: the batteries tell.
    bool external = false, discharging = false;
    for (const Battery& battery : batteries) {
        external |= battery.onExternalPower;
        discharging |= battery.discharging;
    }
    if (external) return AC_LINE_ONLINE;
    return discharging ? AC_LINE_OFFLINE : AC_LINE_UNKNOWN;
}

}  // namespace

SYSTEM_POWER_STATUS_EX ReadPowerSupplies(const std::string& root) {
    std::vector<Battery> batteries;
    int supplies = 0, suppliesOnline = 0;
    if (DIR* dir = opendir(root.c_str())) {
        while (dirent* entry = readdir(dir)) {
            if (entry->d_name[0] == '.') continue;
            std::string folder = root + "/" + entry->d_name;
            std::string type = ReadLine(folder + "/type");
            if (type == "Battery") {
                // A missing "present" file gives an empty optional, which does not equal 0, so
                // such a battery still counts.
                if (ReadLine(folder + "/scope") == "Device" || ReadNumber(folder + "/present") == 0LL) continue;
                batteries.push_back(ReadBattery(folder));
            } else if (type == "Mains" || type.rfind("USB", 0) == 0 || type == "Wireless") {
                ++supplies;
                // An empty optional compares less than any number, so a supply without a readable
                // "online" file counts as listed but not online.
                if (ReadNumber(folder + "/online") > 0LL) ++suppliesOnline;
            }
        }
        closedir(dir);
    }
    std::optional<long long> percent;
    if (!batteries.empty()) {
        long long total = 0;
        bool known = true;
        for (const Battery& battery : batteries) {
            known = known && battery.percent.has_value();
            if (battery.percent) total += *battery.percent;
        }
        // The mean is rounded and not weighted by capacity: 50 and 81 give (131 + 1) / 2 = 66.
        if (known) percent = (total + static_cast<long long>(batteries.size()) / 2) / static_cast<long long>(batteries.size());
    }
    SYSTEM_POWER_STATUS_EX status{};
    status.ACLineStatus = AcLine(batteries, supplies, suppliesOnline);
    status.BatteryFlag = BatteryFlags(batteries, percent);
    status.BatteryLifePercent = percent ? static_cast<BYTE>(*percent) : BATTERY_PERCENTAGE_UNKNOWN;
    status.BatteryLifeTime = batteries.empty() ? BATTERY_LIFE_UNKNOWN : Seconds(Sum(batteries, &Battery::secondsLeft));
    status.BatteryFullLifeTime = batteries.empty() ? BATTERY_LIFE_UNKNOWN : Seconds(Sum(batteries, &Battery::secondsFull));
    status.BackupBatteryFlag = BATTERY_FLAG_NO_BATTERY;
    status.BackupBatteryLifePercent = BATTERY_PERCENTAGE_UNKNOWN;
    status.BackupBatteryLifeTime = BATTERY_LIFE_UNKNOWN;
    status.BackupBatteryFullLifeTime = BATTERY_LIFE_UNKNOWN;
    return status;
}
