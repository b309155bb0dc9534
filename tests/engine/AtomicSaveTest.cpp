// A writer killed at any moment leaves each file as it was before or as it was
// written, never cut short: the settings and history files are replaced in one step.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/ProgramFolder.h"
#include "engine/SettingsIniSerializer.h"

namespace {

namespace fs = std::filesystem;

// Two recognisable versions of both files; the bookmarks make the history file large
// enough for a kill to land in the middle of writing it.
void MakeVersion(SettingsIniSerializer& store, char tag) {
    ReadingSettings s;
    store.LoadSettings(s);
    s.ScreenMode = tag == 'A' ? 2 : 3;
    s.textStyle.font.face = std::u16string(20, char16_t(tag));
    store.SaveSettings(s);
    std::vector<BookEntry> marks(200);
    for (size_t i = 0; i < marks.size(); ++i) {
        std::u16string title = std::u16string(30, char16_t(tag)) + LongToWide(long(i));
        CopyEntryTitle(marks[i], title.c_str());
        marks[i].position = int(i);
    }
    store.SaveBookEntries(u"\\Storage Card\\book.txt", kBookmarks, marks);
}

int RemoveTemporaryFiles(const std::string& folder) {
    int removed = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().find(".~") != std::string::npos) {
            fs::remove(entry.path());
            ++removed;
        }
    }
    return removed;
}

TEST(AtomicSaveTest, KilledWriterNeverLeavesACutFile) {
    qmtest::ProgramFolder folder;
    std::string versions[2][2];  // [A, B][settings, history]
    for (char tag : {'B', 'A'}) {  // A last, so the files start as A
        SettingsIniSerializer store;
        MakeVersion(store, 'A');
        if (tag == 'B') MakeVersion(store, 'B');
        ASSERT_TRUE(store.FlushIniFiles());
        versions[tag - 'A'][0] = folder.Read("PagewrightSet.ini");
        versions[tag - 'A'][1] = folder.Read("PagewrightHis.ini");
    }
    ASSERT_NE(versions[0][1], versions[1][1]);

    // The writer's two stores are made once; each forked writer starts saving at once.
    SettingsIniSerializer a, b;
    MakeVersion(a, 'A');
    MakeVersion(b, 'A');
    MakeVersion(b, 'B');

    std::mt19937 random(20261221);
    std::uniform_int_distribution<int> delayMicroseconds(0, 8000);
    // Runs until enough kills landed while a file was being written (a new file beside
    // the old one existed), where a writer that is not atomic would leave a cut file.
    const int kWantedKillsWhileWriting = 20;
    const int kMinRuns = 100;
    const int kMaxRuns = 3000;
    int killsWhileWriting = 0;
    int run = 0;
    for (; run < kMaxRuns && (run < kMinRuns || killsWhileWriting < kWantedKillsWhileWriting); ++run) {
        int started[2];
        ASSERT_EQ(pipe(started), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Tells when it is saving, so that a slow start does not use up the run.
            if (!a.FlushIniFiles() || write(started[1], "s", 1) != 1) _exit(3);
            for (;;) {
                if (!a.FlushIniFiles() || !b.FlushIniFiles()) _exit(3);
            }
        }
        char byte = 0;
        ASSERT_EQ(read(started[0], &byte, 1), 1);
        close(started[0]);
        close(started[1]);
        usleep(delayMicroseconds(random));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer failed on run " << run;

        std::string settings = folder.Read("PagewrightSet.ini");
        std::string history = folder.Read("PagewrightHis.ini");
        EXPECT_TRUE(settings == versions[0][0] || settings == versions[1][0]) << "run " << run;
        EXPECT_TRUE(history == versions[0][1] || history == versions[1][1]) << "run " << run;
        killsWhileWriting += RemoveTemporaryFiles(folder.dir.Path()) > 0;
    }
    EXPECT_GE(killsWhileWriting, kWantedKillsWhileWriting) << "after " << run << " runs";
}

}  // namespace
