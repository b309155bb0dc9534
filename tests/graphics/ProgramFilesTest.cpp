// The files the build puts into the program folder beside the program: the main menu's
// banner, the page-turn sound and the two help books.

#include <SDL.h>
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <string>

#include "books/TextCodec.h"
#include "support/TempDir.h"

namespace {

std::string ProgramFile(const std::string& name) { return qmtest::TempDir::Read(QM_BINARY_DIR "/src/app/" + name); }

TEST(ProgramFiles, TheBannerIsALoopingAnimationAsWideAsTheMainMenu) {
    std::string path = QM_BINARY_DIR "/src/app/Pagewright.dat";
    std::string bytes = ProgramFile("Pagewright.dat");
    ASSERT_EQ(bytes.substr(0, 6), "GIF89a");
    EXPECT_NE(bytes.find("NETSCAPE2.0"), std::string::npos);  // it loops
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    ASSERT_NE(gif, nullptr);
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    // Stretched to the screen's width it stays a band above the menu on either screen.
    EXPECT_EQ(gif->SWidth, 480);
    EXPECT_GE(gif->SHeight, gif->SWidth / 8);
    EXPECT_LE(gif->SHeight, gif->SWidth / 4);
    EXPECT_NE(gif->SColorMap, nullptr);
    EXPECT_GE(gif->ImageCount, 3);
    int total = 0;
    for (int i = 0; i < gif->ImageCount; ++i) {
        const GifImageDesc& d = gif->SavedImages[i].ImageDesc;
        EXPECT_LE(d.Left + d.Width, gif->SWidth);
        EXPECT_LE(d.Top + d.Height, gif->SHeight);
        GraphicsControlBlock gcb{};
        ASSERT_EQ(DGifSavedExtensionToGCB(gif, i, &gcb), GIF_OK);
        EXPECT_GT(gcb.DelayTime, 0) << "frame " << i;
        total += gcb.DelayTime;
    }
    EXPECT_GT(total, 300);  // it rests between its moves
    DGifCloseFile(gif, &error);
}

TEST(ProgramFiles, ThePageSoundIsAShortSoftRustle) {
    std::string bytes = ProgramFile("Sound/Page.wav");
    ASSERT_FALSE(bytes.empty());
    SDL_AudioSpec spec{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    ASSERT_NE(SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, &spec, &data, &length),
              nullptr);
    EXPECT_TRUE(spec.freq == 22050 || spec.freq == 44100);
    EXPECT_EQ(spec.format, AUDIO_S16LSB);
    EXPECT_EQ(spec.channels, 1);
    const int16_t* s = reinterpret_cast<const int16_t*>(data);
    int n = static_cast<int>(length / 2);
    double seconds = double(n) / spec.freq;
    EXPECT_GT(seconds, 0.1);
    EXPECT_LT(seconds, 0.5);
    int peakAt = 0;
    for (int i = 0; i < n; ++i)
        if (std::abs(s[i]) > std::abs(s[peakAt])) peakAt = i;
    double peak = std::abs(s[peakAt]) / 32768.0;
    EXPECT_GT(peak, 0.1);  // audible
    EXPECT_LT(peak, 0.5);  // but quiet
    EXPECT_LT(double(peakAt) / spec.freq, 0.06);  // a fast attack
    // It dies away to silence, without a click at the end.
    int tail = spec.freq / 100;
    for (int i = n - tail; i < n; ++i) EXPECT_LT(std::abs(s[i]), 0.05 * 32768) << i;
    EXPECT_LT(std::abs(s[n - 1]), 100);
    SDL_FreeWAV(data);
}

// The help books open as UTF-8 text books and read cleanly.
TEST(ProgramFiles, TheHelpBooksAreCleanUtf8TextsWithChapters) {
    for (const char* name : {"Help/Help.txt", "Help/WhatNew.txt"}) {
        SCOPED_TRACE(name);
        std::string bytes = ProgramFile(name);
        ASSERT_GT(bytes.size(), 200u);
        EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
        const BYTE* b = reinterpret_cast<const BYTE*>(bytes.data());
        EXPECT_EQ(DetectTextEncoding(b, static_cast<int>(std::min<size_t>(bytes.size(), 1024))), kEncodingUtf8);
        std::u16string text(bytes.size() + 1, u'\0');
        text.resize(static_cast<size_t>(Utf8ToWide(&text[0], b + 3, static_cast<int>(bytes.size()) - 3)));
        EXPECT_EQ(text.find(u'\uFFFD'), std::u16string::npos);
        for (char16_t c : text) EXPECT_TRUE(c >= 0x20 || c == u'\r' || c == u'\n') << int(c);
        EXPECT_NE(text.find(u"Quillmere"), std::u16string::npos);
    }
    // The guide's chapters are headings the chapter scan finds.
    std::string help = ProgramFile("Help/Help.txt");
    std::regex heading("\r\n第[一二三四五六七八九十]+章 ");
    EXPECT_GE(std::distance(std::sregex_iterator(help.begin(), help.end(), heading), std::sregex_iterator()), 5);
}

}  // namespace
