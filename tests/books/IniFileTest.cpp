/*
 * Loads INI files from a temporary folder, reads and changes their values, saves them and compares
 * the resulting bytes or reads them back with a second object. Files are addressed by device paths
 * under \Storage Card\, which an environment variable ties to the temporary folder for the length
 * of a test. Sections and keys sit in sorted maps that keep their letter case, while lookups
 * ignore it. The remaining tests call the line parsers directly, walk the text line by line and
 * make a save fail halfway.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>

#include "books/IniFile.h"
#include "platform/files/WinFiles.h"
#include "platform/win/WideString.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace {

// Reads a stored sample from the source tree; tests load a copy of it, so saving never touches the
// sample.
std::string Fixture(const std::string& name) {
    return qmtest::TempDir::Read(std::string(QM_TEST_DATA_DIR) + "/books/ini/" + name);
}

// Writes the little-endian mark and then each code unit with its low byte first: 中, 0x4E2D,
// becomes 2D 4E. Surrogate pairs need no care, since both halves are written in turn.
std::string Utf16File(const std::u16string& text) {
    std::string bytes = "\xFF\xFE";
    for (char16_t c : text) {
        bytes += char(c & 0xFF);
        bytes += char(c >> 8);
    }
    return bytes;
}

// Holds one INI object and one folder for each test. A test may load several times; each load
// works on the same object, whose earlier contents are expected to be gone.
class IniFile : public ::testing::Test {
protected:
    static std::u16string Dev(const std::string& name) { return u"\\Storage Card\\" + Utf8ToUtf16(name); }
    // Loads bytes written to a file of the temporary folder.
    CIniFile& LoadBytes(const std::string& bytes) {
        dir.Write("in.ini", bytes);
        // EXPECT rather than ASSERT, because a failing ASSERT returns without a value and this
        // function must return a reference.
        EXPECT_EQ(ini.Load(Dev("in.ini").c_str()), 1);
        return ini;
    }
    CIniFile& LoadText(const std::u16string& text) { return LoadBytes(Utf16File(text)); }
    std::u16string Get(const char16_t* section, const char16_t* key) {
        // Stays in place when the lookup finds nothing, which tells a missing key from one with an
        // empty value.
        std::u16string value = u"<missing>";
        ini.GetString(section, key, value);
        return value;
    }

    qmtest::TempDir dir;
    // Declared after the folder, since members are initialised in order and this one needs its
    // path. It is also destroyed first, while the folder still exists.
    qmtest::ScopedEnv cardFolder{"QUILLMERE_CARD", dir.Path()};
    CIniFile ini;
};

}  // namespace

TEST_F(IniFile, MessyFileParsesAndSavesAsTheGoldenFile) {
    LoadBytes(Fixture("messy.ini"));
    EXPECT_EQ(Get(u"Display", u"Width"), u" 480");  // the space after '=' stays
    EXPECT_EQ(Get(u"display", u"height"), u"640");
    EXPECT_EQ(Get(u"Display", u"Name"), u"Quoted");
    EXPECT_EQ(Get(u"Display", u"Empty"), u"\"\"");
    EXPECT_EQ(Get(u"Display", u"Open"), u"\"unclosed");
    EXPECT_EQ(Get(u"Display", u"SpacedKey"), u" v");
    EXPECT_EQ(Get(u"Display", u";notacomment"), u"");
    EXPECT_EQ(Get(u"Display", u"\t[Tabbed]"), u"");
    EXPECT_EQ(Get(u"Display", u"Lost"), u"<missing>");  // the repeated section is dropped whole
    EXPECT_EQ(Get(u"DISPLAY", u"Other"), u"lower-case twin");  // found in the lower-case twin
    EXPECT_EQ(Get(u"Sub", u"a"), u"1");
    EXPECT_EQ(Get(u"", u"gone"), u"<missing>");
    EXPECT_EQ(Get(u"Zeta", u"Cr"), u"a\rb");
    EXPECT_EQ(Get(u"zeta", u"书名"), u"中文");
    EXPECT_EQ(ini.Sections().size(), 5u);
    // A section without keys is kept and not dropped on loading.
    EXPECT_EQ(ini.Sections().at(u"Empty Section").size(), 0u);

    ini.SetString(u"DISPLAY", u"width", u"800");  // the file's letter case stays
    ini.SetString(u"display", u"New", u"x");      // the first match in code-unit order is "Display"
    ini.SetString(u"Added", u"Key", u"v");
    ini.SetInt(u"Added", u"Neg", -5);
    ini.SetBool(u"Added", u"Flag", true);
    ini.SetString(u"Zeta", u"书名", u"新");
    ASSERT_EQ(ini.Save(), 1);
    // Compared byte for byte, so the encoding, line ends and order of sections and keys are all
    // fixed by the sample.
    EXPECT_EQ(qmtest::TempDir::Read(dir.File("in.ini")), Fixture("messy.saved.ini"));
}

TEST_F(IniFile, FileWithoutByteOrderMarkIsReadInTheAnsiCodePage) {
    LoadBytes(Fixture("ansi.ini"));
    EXPECT_EQ(Get(u"书签", u"名称"), u"第一章 开始");
    ASSERT_EQ(ini.SaveAs(Dev("out.ini").c_str()), 1);
    EXPECT_EQ(qmtest::TempDir::Read(dir.File("out.ini")), Fixture("ansi.saved.ini"));
    EXPECT_EQ(qmtest::TempDir::Read(dir.File("in.ini")), Fixture("ansi.ini"));  // SaveAs leaves the source
}

TEST_F(IniFile, LinesEndOnlyAtCrLf) {
    LoadBytes(Fixture("lf-only.ini"));
    ASSERT_EQ(ini.Sections().size(), 1u);  // one single line: "[A]\nk=v\n[B" names the section
    // The name runs from the first [ to the last ] of a line, which is how line feeds and inner
    // brackets get into it.
    EXPECT_EQ(ini.Sections().begin()->first, u"A]\nk=v\n[B");
    EXPECT_TRUE(ini.Sections().begin()->second.empty());
}

TEST_F(IniFile, AKeyThatWouldHoldALineBreakIsDropped) {
    // "k \r \n" loses its spaces as a key; kept, it would be saved as two lines and the
    // second, "[B]=", would read back as a section of its own.
    LoadText(u"[A]\r\nk\r \n[B]\r\nx=1\r\n");
    ASSERT_EQ(ini.SaveAs(Dev("out.ini").c_str()), 1);
    CIniFile again;
    ASSERT_EQ(again.Load(Dev("out.ini").c_str()), 1);
    // Since lines end at CR LF, the text from k up to [B] is one line and is dropped whole. No
    // section B ever starts, so x=1 belongs to A.
    ASSERT_EQ(again.Sections().size(), 1u);
    EXPECT_EQ(again.Sections().begin()->first, u"A");
    std::u16string v;
    EXPECT_EQ(again.GetString(u"A", u"x", v), 1);
    EXPECT_EQ(v, u"1");
}

TEST_F(IniFile, OtherByteOrderMarksAreAnsiText) {
    LoadBytes("\xEF\xBB\xBF[A]\r\nk=v\r\n");  // the UTF-8 mark is taken into the first line
    EXPECT_EQ(Get(u"A", u"k"), u"<missing>");
    // The length is passed because the text has zero bytes, at which a string built from the bare
    // literal would stop.
    LoadBytes(std::string("\xFE\xFF\0[\0A\0]", 8));
    EXPECT_EQ(ini.Sections().size(), 0u);
}

TEST_F(IniFile, LineClassification) {
    // Each function judges the line by itself, so a comment or section line still yields a key. A
    // semicolon marks a comment in the first column alone, and spaces, but not a tab, may precede
    // a [. Keys lose their spaces everywhere: "a b " becomes "ab". A value starts after the first
    // =; if it holds a quoted part, that part replaces it, while an empty pair of quotes stays as
    // it is.
    struct Case {
        const char16_t* line;
        bool blankOrComment;
        int section;
        const char16_t* name;
        const char16_t* key;
        const char16_t* value;
    } cases[] = {
        {u"", true, 0, u"", u"", u""},
        {u";x=1", true, 0, u"", u";x", u"1"},
        {u" ;x", false, 0, u"", u";x", u""},
        {u"  [Sec] tail ]x", false, 1, u"Sec] tail ", u"[Sec]tail]x", u""},
        {u"\t[Sec]", false, 0, u"", u"\t[Sec]", u""},
        {u"x[Sec]", false, 0, u"", u"x[Sec]", u""},
        {u"[]", false, 1, u"", u"[]", u""},
        {u"][", false, 0, u"", u"][", u""},
        {u"a b = c d ", false, 0, u"", u"ab", u" c d "},
        {u"=v", false, 0, u"", u"", u"v"},
        {u"k=\"q\"rest", false, 0, u"", u"k", u"q"},
        {u"k=x\"q\"", false, 0, u"", u"k", u"q"},
        {u"k=\"\"", false, 0, u"", u"k", u"\"\""},
        {u"k=\"open", false, 0, u"", u"k", u"\"open"},
        {u"k\"a=b\"", false, 0, u"", u"k\"a", u"b\""},
        {u"k=a=b", false, 0, u"", u"k", u"a=b"},
    };
    for (const Case& c : cases) {
        std::u16string line = c.line;
        SCOPED_TRACE(Utf16ToUtf8(line));
        EXPECT_EQ(IsBlankOrCommentLine(line), c.blankOrComment);
        EXPECT_EQ(CIniFile::IsSectionLine(line), c.section);
        // For lines that are no section the name column is a filler and is not checked.
        if (c.section) {
            EXPECT_EQ(CIniFile::ParseSectionName(line), c.name);
        }
        EXPECT_EQ(CIniFile::ParseKey(line), c.key);
        EXPECT_EQ(CIniFile::ParseValue(line), c.value);
    }
}

TEST_F(IniFile, NumbersAndFlags) {
    LoadText(u"[S]\r\nn=42abc\r\nz=abc\r\nneg= -7\r\nbig=99999999999\r\nb=2\r\nf=0\r\n");
    LONG n = -1;
    bool b = false;
    EXPECT_EQ(ini.GetInt(u"S", u"n", n), 1);
    EXPECT_EQ(n, 42);
    // The result 1 means that the key exists, not that its value is a number; text without leading
    // digits reads as 0.
    EXPECT_EQ(ini.GetInt(u"S", u"z", n), 1);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(ini.GetInt(u"S", u"neg", n), 1);
    EXPECT_EQ(n, -7);
    EXPECT_EQ(ini.GetInt(u"S", u"big", n), 1);
    // Values too large for the type stop at its maximum, 2147483647.
    EXPECT_EQ(n, INT32_MAX);
    EXPECT_EQ(ini.GetBool(u"S", u"b", b), 1);
    EXPECT_TRUE(b);
    EXPECT_EQ(ini.GetBool(u"S", u"f", b), 1);
    EXPECT_FALSE(b);
    n = 5;
    EXPECT_EQ(ini.GetInt(u"S", u"missing", n), 0);
    EXPECT_EQ(n, 5);  // untouched
    EXPECT_EQ(ini.GetIntValue(u"s", u"N"), 42);
    // This form returns the number itself, so a missing key cannot be told from a stored 0.
    EXPECT_EQ(ini.GetIntValue(u"s", u"none"), 0);
    EXPECT_EQ(ini.GetValue(u"S", u"neg"), u" -7");
    EXPECT_EQ(ini.GetValue(u"T", u"neg"), u"");
}

TEST_F(IniFile, DuplicatesKeepTheFirstOccurrence) {
    LoadText(u"[S]\r\nk=1\r\nK=2\r\nk=3\r\n[S]\r\nk=4\r\n[s]\r\nk=5\r\nonly=6\r\n");
    // k and K are two keys; either is found ignoring case as K, the first in code-unit order.
    EXPECT_EQ(Get(u"S", u"k"), u"2");
    EXPECT_EQ(Get(u"S", u"K"), u"2");
    // A direct map access respects letter case and shows the stored value: the first k won over
    // k=3, and the repeated [S] with k=4 was ignored.
    EXPECT_EQ(ini.Sections().at(u"S").at(u"k"), u"1");
    // S has no such key, so the search goes on to the section s, which differs in case alone.
    EXPECT_EQ(Get(u"S", u"only"), u"6");
    EXPECT_EQ(ini.Sections().at(u"S").size(), 2u);
}

TEST_F(IniFile, SaveAndLoadRoundTrip) {
    ini.SetString(u"Book", u"Title", u"红楼梦 第一回");
    ini.SetString(u"Book", u"Quoted", u"\"both\"");
    ini.SetString(u"Book", u"Lines", u"a\r\nb");
    // The saved line starts with the key, so the semicolon does not turn it into a comment.
    ini.SetString(u"Book", u"Semi", u";x");
    ini.SetInt(u"Book", u"Pos", 2147483647);
    EXPECT_EQ(ini.Save(), 0);  // no file name yet
    ASSERT_EQ(ini.SaveAs(Dev("r.ini").c_str()), 1);
    // A second object makes sure that the values come from the file and not from memory.
    CIniFile again;
    ASSERT_EQ(again.Load(Dev("r.ini").c_str()), 1);
    std::u16string v;
    again.GetString(u"Book", u"Title", v);
    EXPECT_EQ(v, u"红楼梦 第一回");
    again.GetString(u"Book", u"Semi", v);
    EXPECT_EQ(v, u";x");
    again.GetString(u"Book", u"Quoted", v);
    EXPECT_EQ(v, u"both");  // quotes at both ends are lost on reading
    again.GetString(u"Book", u"Lines", v);
    EXPECT_EQ(v, u"a");  // a value's CR LF splits it
    LONG pos = 0;
    again.GetInt(u"Book", u"Pos", pos);
    EXPECT_EQ(pos, 2147483647);
}

TEST_F(IniFile, EmptyAndMissingFiles) {
    EXPECT_EQ(ini.Load(Dev("none.ini").c_str()), 0);
    // A failed load leaves no file name behind.
    EXPECT_TRUE(ini.FileName().empty());
    EXPECT_EQ(ini.Load(nullptr), 0);
    LoadBytes("");
    EXPECT_TRUE(ini.Sections().empty());
    ASSERT_EQ(ini.Save(), 1);
    // An empty file is saved as the UTF-16 mark alone.
    EXPECT_EQ(qmtest::TempDir::Read(dir.File("in.ini")), "\xFF\xFE");
    CIniFile odd;
    dir.Write("odd.ini", std::string("\xFF\xFE[\0A\0]\0k", 9));  // an odd last byte is dropped
    ASSERT_EQ(odd.Load(Dev("odd.ini").c_str()), 1);
    EXPECT_EQ(odd.Sections().count(u"A"), 1u);
}

TEST_F(IniFile, ReadLineWalksTheText) {
    LoadText(u"one\r\ntwo\nstill two\r\n\r\nlast");
    // ReadLine continues from a cursor kept in the object, so the walk has to be put at the start
    // first.
    ini.ResetCursor();
    EXPECT_EQ(ini.ReadLine(), u"one");
    EXPECT_EQ(ini.ReadLine(), u"two\nstill two");
    // An empty line and the end of the text both return an empty string; AtEnd tells them apart.
    EXPECT_EQ(ini.ReadLine(), u"");
    EXPECT_FALSE(ini.AtEnd());
    EXPECT_EQ(ini.ReadLine(), u"last");
    EXPECT_TRUE(ini.AtEnd());
    EXPECT_EQ(ini.ReadLine(), u"");
    EXPECT_EQ(ToLowerCopy(u"ÀB c"), u"àb c");
}

TEST_F(IniFile, FailedSaveLeavesTheOldFile) {
    LoadText(u"[Old]\r\nk=v\r\n");
    std::string before = qmtest::TempDir::Read(dir.File("in.ini"));
    // As UTF-16 this value takes 1000 bytes, far more than the limit of 64 set below.
    ini.SetString(u"New", u"key", std::u16string(500, u'x'));
    // Writing past the size limit raises this signal, which ends the process by default. When it
    // is ignored, the write fails with an error that Save can report.
    signal(SIGXFSZ, SIG_IGN);
    rlimit old, tiny;
    getrlimit(RLIMIT_FSIZE, &old);
    // Copies the hard limit too and lowers just the soft one, which a process may raise again
    // without special rights.
    tiny = old;
    tiny.rlim_cur = 64;  // the host stops the file growing: the write comes up short
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    int saved = ini.Save();
    // Restored before the checks, so that a test report written to a file is not cut off by the
    // limit.
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(qmtest::TempDir::Read(dir.File("in.ini")), before);
    size_t files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.Path())) files += e.is_regular_file();
    EXPECT_EQ(files, 1u);  // no temporary file left behind
    EXPECT_EQ(ini.SaveAs(Dev("missing folder\\x.ini").c_str()), 0);
}
