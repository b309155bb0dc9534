/*
 * Builds power supply folders from a table and compares what ReadPowerSupplies makes of them with
 * the expected status. Each row maps supply names to attribute files; the first test writes them
 * as supply/file below a temporary root and passes that root to the reader. A last test passes a
 * root that does not exist.
 */
#include "platform/device/PowerSupply.h"

#include <gtest/gtest.h>

#include <map>

#include "support/TempDir.h"

namespace {

using Supply = std::map<std::string, std::string>;  // attribute file -> content

// One host set-up and the status expected from it; supplies is keyed by folder name, and an empty
// map leaves the root folder empty.
struct Case {
    const char* name;
    std::map<std::string, Supply> supplies;
    BYTE ac;
    BYTE flags;
    // 0 to 100, or 255 when the charge is not known or there is no battery.
    BYTE percent;
    // In seconds, like fullLifeTime; BATTERY_LIFE_UNKNOWN when charging or when the files give no
    // usable time or drain.
    DWORD lifeTime;
    DWORD fullLifeTime;
};

// Energy over power gives hours: 40000000 / 10000000 is 4 and 50000000 / 10000000 is 5, hence 4 *
// 3600 and 5 * 3600. Without a capacity file the percentage is the rounded ratio: 500000 / 4000000
// is 12.5, so 13. Two batteries average their percentages, (90 + 60) / 2 = 75, and add their
// times, 3600 + 1800 = 5400. A capacity of 250 is capped at 100, and a zero drain must not be
// divided by.
const Case kCases[] = {
    {"no supplies at all", {}, AC_LINE_ONLINE, BATTERY_FLAG_NO_BATTERY, 255, BATTERY_LIFE_UNKNOWN, BATTERY_LIFE_UNKNOWN},
    {"a desktop with an idle USB-C port",
     {{"ucsi-source-psy-USBC000:001", {{"type", "USB\n"}, {"online", "0\n"}}}},
     AC_LINE_ONLINE, BATTERY_FLAG_NO_BATTERY, 255, BATTERY_LIFE_UNKNOWN, BATTERY_LIFE_UNKNOWN},
    {"a laptop discharging, energy-reporting",
     {{"AC", {{"type", "Mains\n"}, {"online", "0\n"}}},
      {"BAT0", {{"type", "Battery\n"}, {"status", "Discharging\n"}, {"capacity", "80\n"},
                {"energy_now", "40000000\n"}, {"energy_full", "50000000\n"}, {"power_now", "10000000\n"}}}},
     AC_LINE_OFFLINE, BATTERY_FLAG_HIGH, 80, 4 * 3600, 5 * 3600},
    {"charging on mains, charge-reporting, no capacity file",
     {{"ADP1", {{"type", "Mains\n"}, {"online", "1\n"}}},
      {"BAT1", {{"type", "Battery\n"}, {"status", "Charging\n"}, {"charge_now", "500000\n"},
                {"charge_full", "4000000\n"}, {"current_now", "1000000\n"}}}},
     AC_LINE_ONLINE, BATTERY_FLAG_LOW | BATTERY_FLAG_CHARGING, 13, BATTERY_LIFE_UNKNOWN, BATTERY_LIFE_UNKNOWN},
    {"kernel's own remaining time, critical level, no mains entry",
     {{"BAT0", {{"type", "Battery\n"}, {"status", "Discharging\n"}, {"capacity", "3\n"}, {"time_to_empty_now", "600\n"}}}},
     AC_LINE_OFFLINE, BATTERY_FLAG_LOW | BATTERY_FLAG_CRITICAL, 3, 600, BATTERY_LIFE_UNKNOWN},
    {"held full without a mains entry",
     {{"BAT0", {{"type", "Battery\n"}, {"status", "Not charging\n"}, {"capacity", "50\n"}}}},
     AC_LINE_ONLINE, 0, 50, BATTERY_LIFE_UNKNOWN, BATTERY_LIFE_UNKNOWN},
    {"a mouse battery and an absent slot do not count",
     {{"hidpp_battery_0", {{"type", "Battery\n"}, {"scope", "Device\n"}, {"capacity", "10\n"}}},
      {"BAT1", {{"type", "Battery\n"}, {"present", "0\n"}, {"capacity", "0\n"}}}},
     AC_LINE_ONLINE, BATTERY_FLAG_NO_BATTERY, 255, BATTERY_LIFE_UNKNOWN, BATTERY_LIFE_UNKNOWN},
    {"two batteries count as one",
     {{"BAT0", {{"type", "Battery\n"}, {"status", "Discharging\n"}, {"capacity", "90\n"}, {"time_to_empty_now", "3600\n"}}},
      {"BAT1", {{"type", "Battery\n"}, {"status", "Discharging\n"}, {"capacity", "60\n"}, {"time_to_empty_now", "1800\n"}}}},
     AC_LINE_OFFLINE, BATTERY_FLAG_HIGH, 75, 5400, BATTERY_LIFE_UNKNOWN},
    {"garbage in the files",
     {{"BAT0", {{"type", "Battery\n"}, {"status", "\x01\x02"}, {"capacity", "abc\n"},
                {"energy_now", "-5\n"}, {"energy_full", "99999999999999999999999\n"}}}},
     AC_LINE_UNKNOWN, BATTERY_FLAG_UNKNOWN, 255, BATTERY_LIFE_UNKNOWN, BATTERY_LIFE_UNKNOWN},
    {"a capacity above 100 and a zero drain",
     {{"BAT0", {{"type", "Battery\n"}, {"status", "Discharging\n"}, {"capacity", "250\n"},
                {"energy_now", "1\n"}, {"energy_full", "1\n"}, {"power_now", "0\n"}}}},
     AC_LINE_OFFLINE, BATTERY_FLAG_HIGH, 100, BATTERY_LIFE_UNKNOWN, BATTERY_LIFE_UNKNOWN},
};

TEST(PowerSupplyTest, ReadsTheHostsSupplies) {
    for (const Case& c : kCases) {
        // A new root for each row, so supplies written for an earlier row cannot count in a later
        // one.
        qmtest::TempDir root;
        for (const auto& [supply, files] : c.supplies)
            for (const auto& [file, content] : files) root.Write(supply + "/" + file, content);
        SYSTEM_POWER_STATUS_EX status = ReadPowerSupplies(root.Path());
        // Adds the row's name to the failures below, which would otherwise show only differing
        // numbers.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(status.ACLineStatus, c.ac);
        EXPECT_EQ(status.BatteryFlag, c.flags);
        EXPECT_EQ(status.BatteryLifePercent, c.percent);
        EXPECT_EQ(status.BatteryLifeTime, c.lifeTime);
        EXPECT_EQ(status.BatteryFullLifeTime, c.fullLifeTime);
        EXPECT_EQ(status.BackupBatteryFlag, BATTERY_FLAG_NO_BATTERY);
        EXPECT_EQ(status.BackupBatteryLifePercent, BATTERY_PERCENTAGE_UNKNOWN);
    }
}

// A root that cannot be opened gives the same answer as an empty one: running on mains, no
// battery.
TEST(PowerSupplyTest, AMissingFolderMeansNoBattery) {
    SYSTEM_POWER_STATUS_EX status = ReadPowerSupplies("/nonexistent/power_supply");
    EXPECT_EQ(status.ACLineStatus, AC_LINE_ONLINE);
    EXPECT_EQ(status.BatteryFlag, BATTERY_FLAG_NO_BATTERY);
    EXPECT_EQ(status.BatteryLifePercent, BATTERY_PERCENTAGE_UNKNOWN);
}

}  // namespace
