/*
 * Moves the settings record to and from an ini file, and a layout style to and from theme files.
 * Tables pair each plain key with a field accessor, and the same rows drive reading and writing;
 * colours, transitions, toolbars and key maps have their own routines. LoadSettings and
 * SaveSettings work on a CIniFile that is created on first use and then kept, and FlushIniFiles
 * puts it and the history file on disk. A flush is refused until writer_ is set, which
 * LoadSettings does. The render style is read and written along with the settings but lives
 * outside the record.
 */
#include "engine/SettingsIniSerializer.h"

#include "books/IniFile.h"
#include "books/Paths.h"
#include "books/TextCodec.h"
#include "engine/IniValues.h"
#include "engine/SettingsRanges.h"

namespace {

// The leading backslash is part of the name as GetAppFolderPath receives it.
const WCHAR kSettingsFile[] = u"\\PagewrightSet.ini";
const WCHAR kHistoryFile[] = u"\\PagewrightHis.ini";

// Section and key names are the file format: renaming one leaves the values saved under the old
// name unread.
const WCHAR kGlobSetting[] = u"GlobSetting";
const WCHAR kMMSetting[] = u"MMSetting";
const WCHAR kWorkArea[] = u"WorkArea";
const WCHAR kInfoArea[] = u"InfoArea";
const WCHAR kSysLayout[] = u"SysLayout";
const WCHAR kTxtSetting[] = u"TxtSetting";
const WCHAR kTxtTypeset[] = u"TxtTypeset";
const WCHAR kTextToolbar[] = u"TextToolbar";
const WCHAR kTextKeyboard[] = u"TextKeyboard";
const WCHAR kPicSlideSetting[] = u"PicSlideSetting";
const WCHAR kPicNormalSetting[] = u"PicNormalSetting";
const WCHAR kPicToolbar[] = u"PicToolbar";
const WCHAR kPicKeyboard[] = u"PicKeyboard";

// Longest texts that still fit where they go: a path buffer and a font face name.
constexpr size_t kMaxPathChars = MAX_PATH - 1;
// A Windows LOGFONT holds 32 characters of face name, the closing zero included.
constexpr size_t kMaxFaceChars = 31;

// The two code pages of 8-bit text the reader knows.
constexpr int kCodePageGbk = 936;
constexpr int kCodePageBig5 = 950;

// ---- Tables of keys ---------------------------------------------------------------
// A key names its field through a small accessor, so that one table drives both
// reading and writing.

template <class Record>
struct IntKey {
    const WCHAR* section;
    const WCHAR* key;
    // Returns a reference, so one accessor serves both to store a value read and to fetch one to
    // write. It is a plain function pointer, so the lambda in a row must not capture anything.
    int& (*field)(Record&);
    SettingRangeId range;
};

template <class Record>
struct BoolKey {
    const WCHAR* section;
    const WCHAR* key;
    bool& (*field)(Record&);
};

// The expression may name a nested field such as viewLayout.PageVGap1, which a single pointer to
// member could not express.
#define SETTINGS_INT(expr) [](ReadingSettings& s) -> int& { return s.expr; }
#define SETTINGS_BOOL(expr) [](ReadingSettings& s) -> bool& { return s.expr; }
#define STYLE_INT(expr) [](LayoutStyle& s) -> int& { return s.expr; }
#define STYLE_BOOL(expr) [](LayoutStyle& s) -> bool& { return s.expr; }

// The range of a row is applied when reading; WriteKeys stores the field as it stands.
// AutoSaveSeconds is limited as minutes, which is what the field holds.
const IntKey<ReadingSettings> kGlobalInts[] = {
    {kGlobSetting, u"ScreenMode", SETTINGS_INT(ScreenMode), kRangeScreenMode},
    {kGlobSetting, u"BackLight", SETTINGS_INT(BackLight), kRangeBackLight},
    {kGlobSetting, u"AutoSaveSeconds", SETTINGS_INT(AutoSaveSeconds), kRangeAutoSaveMinutes},
    {kGlobSetting, u"QuickSettingIndex", SETTINGS_INT(QuickSettingIndex), kRangeQuickSettingIndex},
    {kWorkArea, u"PageVGap1", SETTINGS_INT(viewLayout.PageVGap1), kRangePageGap},
    {kWorkArea, u"PageVGap2", SETTINGS_INT(viewLayout.PageVGap2), kRangePageGap},
    {kWorkArea, u"PageHGap1", SETTINGS_INT(viewLayout.PageHGap1), kRangePageGap},
    {kWorkArea, u"PageHGap2", SETTINGS_INT(viewLayout.PageHGap2), kRangePageGap},
    {kInfoArea, u"FontSize", SETTINGS_INT(statusInfo.FontSize), kRangeInfoFontSize},
};

const BoolKey<ReadingSettings> kGlobalBools[] = {
    {kGlobSetting, u"CanSuspend", SETTINGS_BOOL(CanSuspend)},
    {kGlobSetting, u"ShowLastRead", SETTINGS_BOOL(ShowLastRead)},
    {kGlobSetting, u"StartupIsFullScreen", SETTINGS_BOOL(StartupIsFullScreen)},
    {kGlobSetting, u"ShowFullScreenInfo", SETTINGS_BOOL(ShowFullScreenInfo)},
    {kGlobSetting, u"ShowM8Caption", SETTINGS_BOOL(ShowM8Caption)},
    {kGlobSetting, u"EnableMP", SETTINGS_BOOL(EnableMP)},
    {kGlobSetting, u"PressMExit", SETTINGS_BOOL(PressMExit)},
    {kGlobSetting, u"PressVolFlip", SETTINGS_BOOL(PressVolFlip)},
    {kMMSetting, u"UseSound", SETTINGS_BOOL(animation.UseSound)},
};

// The three scroll keys fill the configured mode, not the running one. Their ranges do not depend
// on each other, so LimitAutoScroll has to follow once all three are read.
const IntKey<ReadingSettings> kTextInts[] = {
    {kTxtSetting, u"ScrollMode", SETTINGS_INT(autoScroll.mode), kRangeScrollMode},
    {kTxtSetting, u"ScrollWaitTime", SETTINGS_INT(autoScroll.interval), kRangeScrollWaitTime},
    {kTxtSetting, u"ScrollSpeed", SETTINGS_INT(autoScroll.speed), kRangeScrollSpeed},
    // Any value but 0 is on, as the reading page shows it; a negative one too.
    {kTxtSetting, u"SaveLastLine", SETTINGS_INT(SaveLastLine), kRangeSaveLastLine},
};

const BoolKey<ReadingSettings> kTextBools[] = {
    {kTxtSetting, u"SearchFromBegin", SETTINGS_BOOL(SearchFromBegin)},
    {kTxtSetting, u"AutoNextFile", SETTINGS_BOOL(AutoNextFile)},
    {kTxtSetting, u"GTL2RIsNavigation", SETTINGS_BOOL(GTL2RIsNavigation)},
    {kTxtSetting, u"GTT2BIsAniScroll", SETTINGS_BOOL(GTT2BIsAniScroll)},
    {kTxtTypeset, u"FirstLineIndent", SETTINGS_BOOL(FirstLineIndent)},
    {kTxtTypeset, u"SkipBlankLine", SETTINGS_BOOL(SkipBlankLine)},
    {kTxtTypeset, u"IsWordBreak", SETTINGS_BOOL(IsWordBreak)},
    {kTxtTypeset, u"IsSmartEnter", SETTINGS_BOOL(IsSmartEnter)},
};

const IntKey<ReadingSettings> kPictureInts[] = {
    {kPicSlideSetting, u"WaitTime", SETTINGS_INT(WaitTime), kRangeSlideSeconds},
    {kPicNormalSetting, u"AlignMode", SETTINGS_INT(AlignMode), kRangeAlignMode},
    {kPicNormalSetting, u"ZoomMode", SETTINGS_INT(ZoomMode), kRangeZoomMode},
};

// Used for the settings file and for theme files alike, so a key added here shows up in both.
// Italic, underline and night have no key and are not stored.
const IntKey<LayoutStyle> kLayoutInts[] = {
    {kSysLayout, u"Font_ClearType", STYLE_INT(font.quality), kRangeFontQuality},
    {kSysLayout, u"Font_Size", STYLE_INT(font.size), kRangeFontSize},
    {kSysLayout, u"Font_Gap", STYLE_INT(font.gap), kRangeFontGap},
};

// Bkg_UseImage has to be read before the image path, because ReadLayoutSection looks at the flag
// to decide whether to read the path at all.
const BoolKey<LayoutStyle> kLayoutBools[] = {
    {kSysLayout, u"Bkg_UseImage", STYLE_BOOL(background.useImage)},
    {kSysLayout, u"Font_IsBold", STYLE_BOOL(font.bold)},
    {kSysLayout, u"Font_AntiFlicker", STYLE_BOOL(font.antiFlicker)},
};

// Each transition record: prefix + these.
const WCHAR kFxType[] = u"FX_Type";
const WCHAR kFxSpeed[] = u"FX_Speed";
const WCHAR kFxFrames[] = u"FX_Frames";

// Turns the range id into the range itself, so that the tables need to hold just an id.
BOOL ReadSetting(CIniFile& ini, const WCHAR* section, const WCHAR* key, SettingRangeId range, int& value) {
    return ReadIntInRange(ini, section, key, GetSettingRange(range), value);
}

// Taking the array by reference lets the compiler work out N; a row added to a table is picked up
// without a count to maintain.
template <class Record, size_t N>
void ReadKeys(CIniFile& ini, const IntKey<Record> (&keys)[N], Record& record) {
    for (const auto& k : keys) ReadSetting(ini, k.section, k.key, k.range, k.field(record));
}

template <class Record, size_t N>
void ReadKeys(CIniFile& ini, const BoolKey<Record> (&keys)[N], Record& record) {
    for (const auto& k : keys) ReadBool(ini, k.section, k.key, k.field(record));
}

// The accessors take a record they may change; writing only reads through them.
template <class Record, size_t N>
void WriteKeys(CIniFile& ini, const IntKey<Record> (&keys)[N], const Record& record) {
    for (const auto& k : keys) ini.SetInt(k.section, k.key, k.field(const_cast<Record&>(record)));
}

template <class Record, size_t N>
void WriteKeys(CIniFile& ini, const BoolKey<Record> (&keys)[N], const Record& record) {
    for (const auto& k : keys) ini.SetBool(k.section, k.key, k.field(const_cast<Record&>(record)));
}

// Colours are stored as red + 256 green + 65536 blue; the fourth byte is read from the
// top bits and written as 0.
void ReadColour(CIniFile& ini, const WCHAR* key, RGBColour& colour) {
    LONG packed = 0;
    // Without a stored number the colour keeps the value it came in with.
    if (!ini.GetInt(kSysLayout, key, packed)) return;
    // Made unsigned so that the shifts bring in zeros even when the top bit is set. 13428943
    // unpacks to red 207, green 232 and blue 204.
    DWORD bits = static_cast<DWORD>(packed);
    colour = {BYTE(bits), BYTE(bits >> 8), BYTE(bits >> 16), BYTE(bits >> 24)};
}

void WriteColour(CIniFile& ini, const WCHAR* key, const RGBColour& colour) {
    // The bytes are widened to int before the sum, whose largest value, 16777215, still fits. The
    // grey 232, 232, 232 is stored as 15263976.
    ini.SetInt(kSysLayout, key, colour.red + 256 * colour.green + 65536 * colour.blue);
}

// The interval the auto-scroll page allows for the configured mode; a pixel-step mode
// that moved no pixel would never move.
void LimitAutoScroll(AutoScrollMode& scroll) {
    // The allowed interval depends on the mode, so the mode must be final before this runs.
    scroll.interval = ScrollWaitTimeRange(scroll.mode).Clamp(scroll.interval);
    // Line and page modes do not use this lower limit and may keep a speed of 0.
    if (scroll.IsPixelStep() && scroll.speed < 1) scroll.speed = 1;
}

// "TxtNextPage" and "FX_Type" give "TxtNextPageFX_Type".
std::u16string FxKey(int record, const WCHAR* part) { return kAnimationInfo[record].keyPrefix + std::u16string(part); }

// Handles type, speed and frames of each record. The sleep value of a record has no key, so
// loading does not touch it.
void ReadAnimation(CIniFile& ini, AnimationSettings& animation) {
    for (int i = 0; i < kAnimationCount; ++i) {
        FXRecord& r = animation.records[i];
        // The text from FxKey is a temporary that lives until the end of the call, so its c_str()
        // stays valid for the read and must not be kept longer.
        ReadSetting(ini, kMMSetting, FxKey(i, kFxType).c_str(), kRangeTransitionType, r.type);
        ReadSetting(ini, kMMSetting, FxKey(i, kFxSpeed).c_str(), kRangeFrameMilliseconds, r.speed);
        ReadSetting(ini, kMMSetting, FxKey(i, kFxFrames).c_str(), kRangeFrameCount, r.frames);
    }
}

void WriteAnimation(CIniFile& ini, const AnimationSettings& animation) {
    for (int i = 0; i < kAnimationCount; ++i) {
        const FXRecord& r = animation.records[i];
        ini.SetInt(kMMSetting, FxKey(i, kFxType), r.type);
        ini.SetInt(kMMSetting, FxKey(i, kFxSpeed), r.speed);
        ini.SetInt(kMMSetting, FxKey(i, kFxFrames), r.frames);
    }
}

}  // namespace

// Both objects belong to this class and may still be null if nobody asked for them, which delete
// accepts. The destructor does not call FlushIniFiles, so that has to happen earlier.
SettingsIniSerializer::~SettingsIniSerializer() {
    delete settingsIni_;
    delete historyIni_;
}

// The pointer is passed by reference so that the new object lands in the member and later calls
// return it without loading again. A file that does not exist yet gives an object with nothing
// loaded.
CIniFile* SettingsIniSerializer::GetIni(CIniFile*& ini, const WCHAR* fileName) {
    if (!ini) {
        ini = new CIniFile();
        std::u16string path = fileSystem_.GetAppFolderPath(fileName);
        if (fileSystem_.FileExists(path.c_str())) ini->Load(path.c_str());
    }
    return ini;
}

CIniFile* SettingsIniSerializer::GetSettingsIni() { return GetIni(settingsIni_, kSettingsFile); }
CIniFile* SettingsIniSerializer::GetHistoryIni() { return GetIni(historyIni_, kHistoryFile); }

BOOL SettingsIniSerializer::SaveIni(CIniFile*& ini, const WCHAR* fileName) {
    // Ensures there is an object to save: a history file nobody has opened so far is loaded first
    // and then written back.
    GetIni(ini, fileName);
    return ini->SaveAs(fileSystem_.GetAppFolderPath(fileName).c_str());
}

// The record passed in should already hold its defaults, since a colour, key function or toolbar
// with no stored value stays as it was. The result is TRUE even when there is no settings file
// yet.
BOOL SettingsIniSerializer::LoadSettings(ReadingSettings& settings) {
    CIniFile& ini = *GetSettingsIni();
    ReadGlobalSettings(ini, settings);
    ReadTextSettings(ini, settings);
    ReadPictureSettings(ini, settings);
    // From here on FlushIniFiles writes; while this is false it returns FALSE and leaves the disk
    // alone.
    writer_ = true;
    return TRUE;
}

// Updates the values held in memory. They reach the disk with the next FlushIniFiles, and TRUE
// says nothing about that later step.
BOOL SettingsIniSerializer::SaveSettings(const ReadingSettings& settings) {
    CIniFile& ini = *GetSettingsIni();
    WriteGlobalSettings(ini, settings);
    WriteTextSettings(ini, settings);
    WritePictureSettings(ini, settings);
    return TRUE;
}

BOOL SettingsIniSerializer::FlushIniFiles() {
    if (!writer_) return FALSE;
    // Both results are stored before they are combined. Calling SaveIni inside the && would skip
    // the history file whenever the settings file failed.
    BOOL settingsWritten = SaveIni(settingsIni_, kSettingsFile);
    BOOL historyWritten = SaveIni(historyIni_, kHistoryFile);
    return settingsWritten && historyWritten;
}

// A style selector, when there is one, owns the choice; styleChoice_ stands in for it otherwise.
// SelectStyle makes the same distinction, so what is selected is also what gets saved.
UIStyleChoice SettingsIniSerializer::CurrentStyle() {
    return styleSelector_ ? styleSelector_->GetCurrentStyle() : styleChoice_;
}

void SettingsIniSerializer::SelectStyle(int type, const std::u16string& skinPath) {
    if (styleSelector_) {
        styleSelector_->SelectStyle(type, skinPath.c_str());
        return;
    }
    // Only a skin file carries a path; the two built-in styles drop it. Any other type leaves the
    // present choice as it is.
    if (type == kUIStyleSkinFile) {
        styleChoice_ = {type, skinPath};
    } else if (type == kUIStyleClassic || type == kUIStyleModern) {
        styleChoice_ = {type, u""};
    }
}

void SettingsIniSerializer::ReadGlobalSettings(CIniFile& ini, ReadingSettings& settings) {
    // The type starts from the style in use, while the path starts empty, so a path selected
    // earlier is not carried over to SelectStyle.
    int type = CurrentStyle().type;
    std::u16string skinPath;
    ReadSetting(ini, kGlobSetting, u"RenderStyleType", kRangeUIStyleType, type);
    ReadText(ini, kGlobSetting, u"RenderStylePath", skinPath, kMaxPathChars);
    SelectStyle(type, skinPath);

    ReadKeys(ini, kGlobalInts, settings);
    ReadKeys(ini, kGlobalBools, settings);
    ReadAnimation(ini, settings.animation);
    // With no theme path the image path is taken just as it is stored. This section holds the text
    // style; ReadPictureSettings reads no style at all.
    ReadLayoutSection(ini, settings.textStyle, nullptr);
}

void SettingsIniSerializer::WriteGlobalSettings(CIniFile& ini, const ReadingSettings& settings) {
    UIStyleChoice style = CurrentStyle();
    ini.SetInt(kGlobSetting, u"RenderStyleType", style.type);
    WriteText(ini, kGlobSetting, u"RenderStylePath", style.skinPath);
    WriteKeys(ini, kGlobalInts, settings);
    WriteKeys(ini, kGlobalBools, settings);
    WriteAnimation(ini, settings.animation);
    WriteLayoutSection(ini, settings.textStyle);
}

// Shared by the settings file, where themePath is null, and by theme files, where it is the path
// of the theme. The result is TRUE whatever keys were found.
BOOL SettingsIniSerializer::ReadLayoutSection(CIniFile& ini, LayoutStyle& style, const WCHAR* themePath) {
    ReadColour(ini, u"Bkg_Color", style.background.colour);
    ReadKeys(ini, kLayoutBools, style);
    // With the flag off the stored path is not read, and the style keeps the image path it had.
    if (style.background.useImage) {
        std::u16string image;
        if (ReadText(ini, kSysLayout, u"Bkg_Image", image, kMaxPathChars)) {
            if (themePath) {
                // A path in a theme is resolved against the folder of that theme and then made
                // relative to the application, the form the record keeps. GetFileDir may give
                // null, which is passed on as an empty folder.
                const WCHAR* folder = GetFileDir(themePath);
                image = fileSystem_.GetAppRelativePath(fileSystem_.ResolvePath(folder ? folder : u"", image));
            }
            style.background.image = image;
        }
    }
    ReadKeys(ini, kLayoutInts, style);
    ReadText(ini, kSysLayout, u"Font_Name", style.font.face, kMaxFaceChars);
    ReadColour(ini, u"Font_Color", style.font.colour);
    return TRUE;
}

void SettingsIniSerializer::WriteLayoutSection(CIniFile& ini, const LayoutStyle& style) {
    WriteColour(ini, u"Bkg_Color", style.background.colour);
    // Written whether or not the image is in use, so the path is not lost from the file while a
    // plain colour is shown.
    WriteText(ini, kSysLayout, u"Bkg_Image", style.background.image);
    WriteKeys(ini, kLayoutBools, style);
    WriteKeys(ini, kLayoutInts, style);
    WriteText(ini, kSysLayout, u"Font_Name", style.font.face);
    WriteColour(ini, u"Font_Color", style.font.colour);
}

void SettingsIniSerializer::ReadTextSettings(CIniFile& ini, ReadingSettings& settings) {
    ReadKeys(ini, kTextInts, settings);
    LimitAutoScroll(settings.autoScroll);
    LONG codePage = 0;
    // Any other number, or none, leaves the current code page in force.
    if (ini.GetInt(kTxtSetting, u"CodePage", codePage) && (codePage == kCodePageGbk || codePage == kCodePageBig5)) {
        // This value is not part of ReadingSettings, so loading into a mere copy of the settings
        // changes it too.
        MultiByteCodePage = static_cast<UINT>(codePage);
    }
    ReadKeys(ini, kTextBools, settings);
    ReadToolbar(ini, settings.textToolbar, kTextToolbar);
    ReadKeyMap(ini, settings.textKeyMap, kTextKeyboard);
}

void SettingsIniSerializer::WriteTextSettings(CIniFile& ini, const ReadingSettings& settings) {
    WriteKeys(ini, kTextInts, settings);
    ini.SetInt(kTxtSetting, u"CodePage", static_cast<LONG>(MultiByteCodePage));
    WriteKeys(ini, kTextBools, settings);
    WriteToolbar(ini, settings.textToolbar, kTextToolbar);
    WriteKeyMap(ini, settings.textKeyMap, kTextKeyboard);
}

void SettingsIniSerializer::ReadPictureSettings(CIniFile& ini, ReadingSettings& settings) {
    ReadKeys(ini, kPictureInts, settings);
    ReadToolbar(ini, settings.pictureToolbar, kPicToolbar);
    ReadKeyMap(ini, settings.pictureKeyMap, kPicKeyboard);
}

void SettingsIniSerializer::WritePictureSettings(CIniFile& ini, const ReadingSettings& settings) {
    WriteKeys(ini, kPictureInts, settings);
    WriteToolbar(ini, settings.pictureToolbar, kPicToolbar);
    WriteKeyMap(ini, settings.pictureKeyMap, kPicKeyboard);
}

void SettingsIniSerializer::ReadToolbar(CIniFile& ini, ToolbarList& list, const WCHAR* section) {
    int count = 0;
    ReadSetting(ini, section, u"Count", kRangeToolbarCount, count);
    // A missing or zero count leaves the list untouched. A toolbar saved empty and loaded into a
    // new record therefore shows the defaults.
    if (count == 0) return;
    // Entries that are already there survive the resize and new places start as kFnNone. With the
    // five defaults and a count of 7, items 0..4 hold the default functions and 5 and 6 hold
    // kFnNone until the loop reads them.
    list.resize(count, kFnNone);
    for (int n = 0; n < count; ++n) {
        ReadSetting(ini, section, NumberedKey(u"ToolbarItem", n).c_str(), kRangeReaderFunction, list[n]);
    }
}

void SettingsIniSerializer::WriteToolbar(CIniFile& ini, const ToolbarList& list, const WCHAR* section) {
    ini.SetInt(section, u"Count", static_cast<LONG>(list.size()));
    // Items left from a longer list are not removed here; reading stops at Count and does not
    // reach them.
    for (size_t n = 0; n < list.size(); ++n) ini.SetInt(section, NumberedKey(u"ToolbarItem", long(n)), list[n]);
}

void SettingsIniSerializer::ReadKeyMap(CIniFile& ini, KeyMap& map, const WCHAR* section) {
    for (int i = 0; i < kKeyMapSize; ++i) {
        LONG function = 0;
        // A number that IsKeyFunction turns down is ignored and the key keeps its function. GetInt
        // must come first, because it fills in the value being tested.
        if (ini.GetInt(section, kKeyMapKeys[i].name, function) && IsKeyFunction(function)) map.functions[i] = function;
    }
}

void SettingsIniSerializer::WriteKeyMap(CIniFile& ini, const KeyMap& map, const WCHAR* section) {
    // Keys are stored by name and not by index, so reordering the rows of kKeyMapKeys does not
    // change what a saved file means.
    for (int i = 0; i < kKeyMapSize; ++i) ini.SetInt(section, kKeyMapKeys[i].name, map.functions[i]);
}

BOOL SettingsIniSerializer::ReadThemeFile(const WCHAR* path, LayoutStyle& style) {
    CIniFile ini;
    // A theme that cannot be loaded leaves the style untouched. The local object keeps theme
    // values apart from the settings held in memory.
    if (!ini.Load(path)) return FALSE;
    return ReadLayoutSection(ini, style, path);
}

BOOL SettingsIniSerializer::WriteThemeFile(const WCHAR* path, const LayoutStyle& style) {
    // Starting from a new object, the theme receives the layout section and nothing else of the
    // settings.
    CIniFile ini;
    WriteLayoutSection(ini, style);
    return ini.SaveAs(path);
}
