#include "platform/device/Device.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <thread>

#include "platform/device/Com.h"
#include "platform/device/DeviceLog.h"
#include "platform/device/PowerSupply.h"
#include "platform/win/Clock.h"
#include "platform/win/Handle.h"
#include "platform/win/ScopedRealTime.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace {

// TZ for the life of a scope, taken up by the C library at once both ways.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) : zone_(std::in_place, "TZ", zone) { tzset(); }
    ~ScopedTimeZone() {
        // The variable must be put back before tzset reads it. A plain member would be restored
        // only after this body, leaving the C library on the test's zone; the optional lets it go
        // early.
        zone_.reset();
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<qmtest::ScopedEnv> zone_;
};

// Call and arguments are joined by a space, which stays at the end when there are no arguments.
std::vector<std::string> Calls() {
    std::vector<std::string> calls;
    for (const DeviceLog::Entry& entry : DeviceLog::Entries()) calls.push_back(entry.call + " " + entry.arguments);
    return calls;
}

TEST(DeviceTest, TheBacklightIsHeldUntilReleased) {
    DeviceLog::Clear();
    HANDLE backlight = SetPowerRequirement(TEXT("BKL1:"), D0, POWER_NAME, nullptr, 0);
    ASSERT_NE(backlight, nullptr);
    EXPECT_EQ(DeviceLog::HeldPowerRequirements(), std::vector<std::string>{"BKL1: D0"});
    // The same device in another spelling and state gives a second requirement beside the first,
    // and each is listed as it was asked for.
    HANDLE other = SetPowerRequirement(TEXT("bkl1:"), D3, POWER_NAME | POWER_FORCE, nullptr, 0);
    ASSERT_NE(other, nullptr);

    EXPECT_EQ(ReleasePowerRequirement(backlight), DWORD(ERROR_SUCCESS));
    EXPECT_EQ(DeviceLog::HeldPowerRequirements(), std::vector<std::string>{"bkl1: D3"});
    EXPECT_EQ(ReleasePowerRequirement(backlight), DWORD(ERROR_INVALID_HANDLE)) << "released once only";
    EXPECT_EQ(ReleasePowerRequirement(nullptr), DWORD(ERROR_INVALID_HANDLE));
    // A live handle that isn't a power requirement: the release must look at the object itself, as
    // the handle's kind alone doesn't tell them apart.
    HANDLE mutexLike = HandleTable::Instance().Add(std::make_unique<HandleObject>(HandleKind::Other));
    EXPECT_EQ(ReleasePowerRequirement(mutexLike), DWORD(ERROR_INVALID_HANDLE)) << "another object of the same kind";
    EXPECT_TRUE(CloseHandle(other));
    EXPECT_TRUE(DeviceLog::HeldPowerRequirements().empty()) << "closing the handle drops the requirement";

    std::vector<std::string> calls = Calls();
    // Two requests and four releases, the refused ones included; CloseHandle adds no entry
    // although it drops a requirement.
    ASSERT_EQ(calls.size(), 6u);
    // rfind with position 0 tests only for a prefix, as the handle's value after 0x isn't fixed.
    // The flags are 0x1 for the name and 0x1000 for force.
    EXPECT_EQ(calls[0].rfind("SetPowerRequirement BKL1: D0 flags=0x1 -> 0x", 0), 0u) << calls[0];
    EXPECT_EQ(calls[1].rfind("SetPowerRequirement bkl1: D3 flags=0x1001 -> 0x", 0), 0u) << calls[1];
    EXPECT_EQ(calls[2].rfind("ReleasePowerRequirement 0x", 0), 0u) << calls[2];
    EXPECT_NE(calls[3].find("-> invalid"), std::string::npos);
    EXPECT_EQ(DeviceLog::CountOf("ReleasePowerRequirement"), 4u);
}

// Each case has one fault: no usable device name, the name flag left out, a state outside D0 to D4
// (0 to 4), or an extra flag bit.
TEST(DeviceTest, BadPowerRequirementsAreRefused) {
    struct Case {
        const WCHAR* device;
        int state;
        ULONG flags;
    } cases[] = {
        {nullptr, D0, POWER_NAME},       {TEXT(""), D0, POWER_NAME},         {TEXT("BKL1:"), D0, 0},
        {TEXT("BKL1:"), -1, POWER_NAME}, {TEXT("BKL1:"), 5, POWER_NAME},     {TEXT("BKL1:"), D0, POWER_NAME | 0x40},
    };
    DeviceLog::Clear();
    for (const Case& c : cases) {
        // Cleared each time, so the error left by the case before can't pass for this one's.
        SetLastError(0);
        EXPECT_EQ(SetPowerRequirement(c.device, static_cast<CEDEVICE_POWER_STATE>(c.state), c.flags, nullptr, 0), nullptr);
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    }
    EXPECT_TRUE(DeviceLog::HeldPowerRequirements().empty());
    EXPECT_EQ(DeviceLog::CountOf("SetPowerRequirement"), std::size(cases)) << "refusals are recorded too";
}

TEST(DeviceTest, ARequirementForAnotherSystemStateDoesNotHoldTheBacklight) {
    HANDLE asleep = SetPowerRequirement(TEXT("BKL1:"), D0, POWER_NAME, TEXT("suspend"), 0);
    ASSERT_NE(asleep, nullptr);
    // D0 was asked for, but only for the suspended state, so while the system is on the entry
    // reads D4. The one for the state "On" keeps its D1.
    EXPECT_EQ(DeviceLog::HeldPowerRequirements(), std::vector<std::string>{"BKL1: D4"});
    HANDLE on = SetPowerRequirement(TEXT("BKL1:"), D1, POWER_NAME, TEXT("On"), 0);
    EXPECT_EQ(DeviceLog::HeldPowerRequirements(), (std::vector<std::string>{"BKL1: D4", "BKL1: D1"}));
    // Other tests compare the whole list of held requirements, so none may be left behind.
    ReleasePowerRequirement(asleep);
    ReleasePowerRequirement(on);
}

TEST(DeviceTest, IdleResetsAreCounted) {
    DeviceLog::Clear();
    for (int i = 0; i < 5000; ++i) SystemIdleTimerReset();
    EXPECT_EQ(DeviceLog::CountOf("SystemIdleTimerReset"), 5000u);
    // The count is kept apart from the entries: of 5000 calls the oldest 904 entries are gone, yet
    // all are counted.
    EXPECT_EQ(DeviceLog::Entries().size(), 4096u) << "a long run keeps only the latest entries";
}

TEST(DeviceTest, TheLogCanBeMirroredToAFile) {
    qmtest::TempDir dir;
    qmtest::ScopedEnv mirror("QUILLMERE_DEVICE_LOG", dir.File("device.log"));
    SystemIdleTimerReset();
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    // Read while the log is still in use, so each line must reach the file as its call is made.
    // The CoUninitialize below comes after the read and isn't expected in it.
    EXPECT_EQ(qmtest::TempDir::Read(dir.File("device.log")),
              "SystemIdleTimerReset \nCoInitializeEx model=0 -> S_OK\n");
    // Balances the start above; ComTest expects COM not to be running on this thread.
    CoUninitialize();
}

TEST(DeviceTest, PowerStatusComesFromTheHost) {
    DeviceLog::Clear();
    EXPECT_FALSE(GetSystemPowerStatusEx(nullptr, TRUE));
    SYSTEM_POWER_STATUS_EX status;
    // Filled with a pattern first, so a byte that the call leaves unwritten shows up in the
    // comparison of the whole structure.
    std::memset(&status, 0xAB, sizeof status);
    ASSERT_TRUE(GetSystemPowerStatusEx(&status, TRUE));
    SYSTEM_POWER_STATUS_EX expected = ReadPowerSupplies("/sys/class/power_supply");
    EXPECT_EQ(std::memcmp(&status, &expected, sizeof status), 0);
    EXPECT_EQ(status.Reserved1, 0);
    ASSERT_TRUE(GetSystemPowerStatusEx(&status, FALSE));
    // The refused call with a null pointer is counted as well.
    EXPECT_EQ(DeviceLog::CountOf("GetSystemPowerStatusEx"), 3u);
}

TEST(DeviceTest, LocalTimeFollowsTheTimeZone) {
    qmtest::ScopedRealTime realTime;  // the host's own clock, to compare with
    // In a POSIX zone string the sign is what must be added to reach UTC, so -8 means eight hours
    // ahead.
    ScopedTimeZone east("CST-8");  // eight hours east, no daylight saving
    for (int attempt = 0; attempt < 3; ++attempt) {
        time_t before = time(nullptr);
        SYSTEMTIME local{};
        GetLocalTime(&local);
        if (time(nullptr) != before) continue;  // a second passed in between: look again
        tm utc{};
        gmtime_r(&before, &utc);
        EXPECT_EQ(local.wHour, (utc.tm_hour + 8) % 24);
        EXPECT_EQ(local.wMinute, utc.tm_min);
        EXPECT_EQ(local.wSecond, utc.tm_sec);
        // Moving the time by eight hours and reading it as UTC gives the local date across
        // midnight too: 20:00 UTC is 04:00 on the next day. tm counts years from 1900 and months
        // from 0, SYSTEMTIME from 0 and 1.
        time_t shifted = before + 8 * 3600;
        tm east{};
        gmtime_r(&shifted, &east);
        EXPECT_EQ(local.wYear, east.tm_year + 1900);
        EXPECT_EQ(local.wMonth, east.tm_mon + 1);
        EXPECT_EQ(local.wDay, east.tm_mday);
        EXPECT_EQ(local.wDayOfWeek, east.tm_wday);
        EXPECT_LT(local.wMilliseconds, 1000);
        break;
    }
    GetLocalTime(nullptr);  // no crash
}

TEST(DeviceTest, LocalTimeMovesWithTheVirtualClock) {
    ASSERT_TRUE(PlatformClock::IsVirtual());
    // UTC has no daylight saving, so no jump of an hour can get into the difference.
    ScopedTimeZone utc("UTC0");
    SYSTEMTIME before{}, after{};
    GetLocalTime(&before);
    PlatformClock::Advance(90 * 60 * 1000);  // an hour and a half of program time
    GetLocalTime(&after);
    int minutes = (after.wHour * 60 + after.wMinute) - (before.wHour * 60 + before.wMinute);
    // Only the time of day is compared, so passing midnight gives a negative difference: from
    // 23:10 to 00:40 is 40 - 1390 = -1350, and adding 1440 gives 90.
    EXPECT_EQ((minutes + 24 * 60) % (24 * 60), 90);
}

TEST(ComTest, OnlyTheMultithreadedModelStarts) {
    EXPECT_FALSE(IsComInitialized());
    EXPECT_EQ(CoInitializeEx(nullptr, 0x2), E_INVALIDARG) << "apartment model";
    int reserved = 0;
    EXPECT_EQ(CoInitializeEx(&reserved, COINIT_MULTITHREADED), E_INVALIDARG);
    EXPECT_FALSE(IsComInitialized());

    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    // The second start on a thread succeeds with S_FALSE and counts, so it takes two
    // CoUninitialize calls to stop COM, as the checks below show.
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_FALSE);
    bool elsewhere = true;
    // The thread is joined at once, so the local it writes to is still there and is read only
    // after the write. It starts as true, so a false must come from the thread.
    std::thread([&] { elsewhere = IsComInitialized(); }).join();
    EXPECT_FALSE(elsewhere) << "COM is started per thread";
    CoUninitialize();
    EXPECT_TRUE(IsComInitialized());
    CoUninitialize();
    EXPECT_FALSE(IsComInitialized());
    CoUninitialize();  // one too many does no harm
    // S_OK shows that the extra CoUninitialize left the state as it was, ready for a first start.
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    CoUninitialize();
}

}  // namespace
