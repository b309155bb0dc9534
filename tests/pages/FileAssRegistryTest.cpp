// The association entries under HKEY_CLASSES_ROOT, against a temporary registry store:
// what registering writes, what unregistering takes back, another program's values of
// every shape, and a store that refuses writes.

#include <gtest/gtest.h>

#include "pages/FileAssDlg.h"
#include "pages/FileAssTestSupport.h"
#include "support/ScopedEnv.h"

namespace {

using qmtest::RegistryBytes;

// These tests call the registry functions directly, without a page. HasKey and DefaultOf parse
// Registry.dat afresh each time, so a change that was held in memory but not stored would fail
// them.
class FileAssRegistry : public ::testing::Test, public qmtest::FileAssStore {};

TEST_F(FileAssRegistry, RegisteringATypeWritesTheProgramsKeys) {
    const std::u16string module = Module();
    // With an empty path the expected command would be just "" %1, which could match without
    // naming a program.
    ASSERT_FALSE(module.empty());
    for (const char16_t* extension :
         {u".txt", u".umd", u".chm", u".html", u".htm", u".zip", u".bmp", u".gif", u".jpg", u".png"}) {
        SCOPED_TRACE(std::string(extension, extension + std::char_traits<char16_t>::length(extension)));
        const std::u16string id = u"Pagewright" + std::u16string(extension);
        // The second argument asks for an icon, the third registers the type (true) or takes it
        // back (false). The result is 1 for success and 0 for failure.
        ASSERT_EQ(RegisterFileType(extension, true, true), 1);
        DWORD type = REG_NONE;
        // The stored bytes include the closing zero: Pagewright.txt has 14 characters, so its
        // value takes 15 * 2 = 30 bytes.
        EXPECT_EQ(DefaultOf({extension}, &type), RegistryBytes(id));
        EXPECT_EQ(type, DWORD(REG_SZ));
        EXPECT_EQ(DefaultOf({id, u"shell", u"open", u"command"}), RegistryBytes(u"\"" + module + u"\" %1"));
        EXPECT_EQ(DefaultOf({id, u"DefaultIcon"}), RegistryBytes(module + u",0"));
        EXPECT_TRUE(IsFileTypeRegistered(extension));
    }
    EXPECT_TRUE(IsFileTypeRegistered(u".TXT")) << "extensions ignore case";
    EXPECT_FALSE(IsFileTypeRegistered(u".xhtml"));
}

TEST_F(FileAssRegistry, OnlyBookAndPictureTypesAreEverWritten) {
    // PDB and RAR have switches on the page but are refused here, as are a program type, an
    // extension without its dot and an empty one.
    for (const char16_t* extension : {u".pdb", u".rar", u".exe", u"txt", u""}) {
        EXPECT_EQ(RegisterFileType(extension, true, true), 0);
        EXPECT_EQ(RegisterFileType(extension, true, false), 0);
    }
    EXPECT_EQ(RegisterFileType(nullptr, true, true), 0);
    EXPECT_FALSE(IsFileTypeRegistered(nullptr));
    // Looking at the whole store also catches an empty key left behind by a refused call.
    EXPECT_EQ(folder.Read("Registry.dat"), "") << "nothing was written";
}

TEST_F(FileAssRegistry, UnregisteringTakesBackOursAndMakesNoKeys) {
    ASSERT_EQ(RegisterFileType(u".txt", true, true), 1);
    ASSERT_EQ(RegisterFileType(u".txt", true, false), 1);
    EXPECT_FALSE(IsFileTypeRegistered(u".txt"));
    EXPECT_EQ(DefaultOf({u".txt"}), "<none>");
    EXPECT_FALSE(HasKey({u"Pagewright.txt", u"DefaultIcon"}));
    EXPECT_FALSE(HasKey({u"Pagewright.txt", u"shell", u"open", u"command"}));
    EXPECT_TRUE(HasKey({u"Pagewright.txt"})) << "the emptied identifier stays, as before";

    // A type that was never ours leaves no trace.
    ASSERT_EQ(RegisterFileType(u".umd", true, false), 1);
    EXPECT_FALSE(HasKey({u".umd"}));
    EXPECT_FALSE(HasKey({u"Pagewright.umd"}));
}

TEST_F(FileAssRegistry, WithoutTheIconOptionAnEarlierIconGoes) {
    ASSERT_EQ(RegisterFileType(u".jpg", true, true), 1);
    // Registering again over an existing entry must remove the old icon key, not merely skip
    // writing a new one.
    ASSERT_EQ(RegisterFileType(u".jpg", false, true), 1);
    EXPECT_FALSE(HasKey({u"Pagewright.jpg", u"DefaultIcon"}));
    EXPECT_EQ(DefaultOf({u"Pagewright.jpg", u"shell", u"open", u"command"}),
              RegistryBytes(u"\"" + Module() + u"\" %1"));
    EXPECT_TRUE(IsFileTypeRegistered(u".jpg"));
}

struct ForeignCase {
    const char* what;
    DWORD type;
    std::string bytes;
    bool ours;
};

TEST_F(FileAssRegistry, AnotherProgramsValueIsNeverTakenForOursNorRemoved) {
    const std::string ours = RegistryBytes(u"Pagewright.txt");
    // The long cases guard the reading of the value. 14 + 116 = 130 characters give 260 bytes with
    // no zero to stop at. The next one has 30 bytes of ours and 400 more, so a reader that stopped
    // at the first zero would wrongly take it for ours.
    const ForeignCase cases[] = {
        {"another program", REG_SZ, RegistryBytes(u"Notepad.txt"), false},
        {"ours in capitals", REG_SZ, RegistryBytes(u"PAGEWRIGHT.TXT"), true},
        {"ours without its zero", REG_SZ, RegistryBytes(u"Pagewright.txt", false), true},
        {"ours, but not a string", REG_BINARY, ours, false},
        {"as long as the buffer, without a zero", REG_SZ,
         RegistryBytes(u"Pagewright.txt" + std::u16string(116, u'x'), false), false},
        {"ours, then more than the buffer holds", REG_SZ, ours + std::string(400, 'x'), false},
        {"empty", REG_SZ, "", false},
    };
    for (const ForeignCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetForeignDefault(u".txt", c.type, c.bytes);
        EXPECT_EQ(bool(IsFileTypeRegistered(u".txt")), c.ours);
        // The result is 1 for foreign values as well: having nothing to take back counts as
        // success.
        EXPECT_EQ(RegisterFileType(u".txt", true, false), 1);
        EXPECT_EQ(DefaultOf({u".txt"}), c.ours ? "<none>" : c.bytes);
    }
}

TEST_F(FileAssRegistry, AStoreThatRefusesWritesIsReportedAndKeepsItsKeys) {
    ASSERT_EQ(RegisterFileType(u".umd", true, true), 1);
    {
        // Lives only in this block, so the entry above is stored before writes are refused.
        qmtest::RefusedWrites refused;
        EXPECT_EQ(RegisterFileType(u".txt", true, true), 0);
        EXPECT_EQ(RegisterFileType(u".umd", true, false), 0);
        EXPECT_EQ(RegisterFileType(u".txt", true, false), 1) << "nothing to take back";
    }
    EXPECT_FALSE(IsFileTypeRegistered(u".txt"));
    EXPECT_TRUE(IsFileTypeRegistered(u".umd"));

    // Without its folder the store takes nothing at all.
    qmtest::ScopedEnv missing("QUILLMERE_HOME", folder.dir.Path() + "/missing");
    // Writes are allowed again here, so the failure comes from the folder alone.
    EXPECT_EQ(RegisterFileType(u".txt", true, true), 0);
    EXPECT_FALSE(IsFileTypeRegistered(u".txt"));
}

}  // namespace
