#pragma once
// Gives the book factory a local file provider for the life of a test, and takes it back
// at the end, so that books made through the factory get streams over device files and
// the next test finds the factory without one.

#include <gtest/gtest.h>

#include "books/BookFactory.h"
#include "engine/LocalFileProvider.h"

namespace qmtest {

class ScopedFactoryProvider {
public:
    // A provider left in place by someone else is a fault of that test; it stays.
    ScopedFactoryProvider() { EXPECT_TRUE(GetBookFactory()->SetFileProvider(&provider_, this)); }
    ~ScopedFactoryProvider() { GetBookFactory()->ClearFileProvider(this); }
    ScopedFactoryProvider(const ScopedFactoryProvider&) = delete;
    ScopedFactoryProvider& operator=(const ScopedFactoryProvider&) = delete;

    CLocalFileProvider& Provider() { return provider_; }
    // Takes it back early, to see the factory without a provider.
    void Release() { GetBookFactory()->ClearFileProvider(this); }

private:
    CLocalFileProvider provider_;
};

}  // namespace qmtest
