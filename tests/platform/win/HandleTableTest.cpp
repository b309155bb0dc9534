/*
 * Checks that a handle finds its object only while it is open and only under the right kind, and
 * that a closed handle's value does not come back for the next object.
 */
#include <gtest/gtest.h>

#include "platform/win/Handle.h"

namespace {
// Reports its own destruction through a flag, which must outlive the object.
struct Probe : HandleObject {
    explicit Probe(bool* destroyed) : HandleObject(HandleKind::Mutex), destroyed_(destroyed) {}
    ~Probe() override { *destroyed_ = true; }
    bool* destroyed_;
};
}  // namespace

TEST(HandleTable, StaleAndWrongKindHandlesFindNothing) {
    bool destroyed = false;
    auto& table = HandleTable::Instance();
    void* h = table.Add(std::make_unique<Probe>(&destroyed));
    ASSERT_NE(h, nullptr);
    EXPECT_NE(table.Find(h, HandleKind::Mutex), nullptr);
    EXPECT_EQ(table.Find(h, HandleKind::Window), nullptr);
    EXPECT_TRUE(CloseHandle(h));
    // The table owns the object, so closing the handle destroys it at once.
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(table.FindAny(h), nullptr);
    EXPECT_FALSE(CloseHandle(h));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(CloseHandle(nullptr));
    EXPECT_FALSE(CloseHandle(INVALID_HANDLE_VALUE));
}

TEST(HandleTable, ValuesAreNeverReused) {
    bool d1 = false, d2 = false;
    auto& table = HandleTable::Instance();
    void* a = table.Add(std::make_unique<Probe>(&d1));
    table.Remove(a);
    // Added right after the removal, when reuse of the value would be most likely.
    void* b = table.Add(std::make_unique<Probe>(&d2));
    EXPECT_NE(a, b);
    EXPECT_EQ(table.FindAny(a), nullptr);
    table.Remove(b);
}
