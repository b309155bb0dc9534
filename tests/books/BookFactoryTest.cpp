#include "books/BookFactory.h"

#include <gtest/gtest.h>

#include "engine/LocalFileProvider.h"

namespace {

// Two engines, each with its own provider: the main one built first, a private one (a
// search or chapter scan) built and shut down while the main one lives.
TEST(BookFactory, OnlyTheOwnerThatSetTheProviderClearsIt) {
    CBookFactory factory;
    CLocalFileProvider mainProvider, privateProvider;
    int mainEngine = 0, privateEngine = 0;

    EXPECT_TRUE(factory.SetFileProvider(&mainProvider, &mainEngine));
    EXPECT_FALSE(factory.SetFileProvider(&privateProvider, &privateEngine));
    factory.ClearFileProvider(&privateEngine);
    EXPECT_EQ(factory.GetFileProvider(), &mainProvider);
    factory.ClearFileProvider(nullptr);
    EXPECT_EQ(factory.GetFileProvider(), &mainProvider);

    EXPECT_TRUE(factory.SetFileProvider(&privateProvider, &mainEngine));  // its owner may replace it
    EXPECT_EQ(factory.GetFileProvider(), &privateProvider);
    factory.ClearFileProvider(&mainEngine);
    EXPECT_EQ(factory.GetFileProvider(), nullptr);

    // Once it is free, the next engine's provider is taken.
    EXPECT_FALSE(factory.SetFileProvider(nullptr, &privateEngine));
    EXPECT_FALSE(factory.SetFileProvider(&privateProvider, nullptr));
    EXPECT_EQ(factory.GetFileProvider(), nullptr);
    EXPECT_TRUE(factory.SetFileProvider(&privateProvider, &privateEngine));
    factory.ClearFileProvider(&mainEngine);
    EXPECT_EQ(factory.GetFileProvider(), &privateProvider);
    factory.ClearFileProvider(&privateEngine);
    EXPECT_EQ(factory.GetFileProvider(), nullptr);
}

}  // namespace
