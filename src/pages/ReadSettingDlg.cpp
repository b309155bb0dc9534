/*
 * Builds a settings page from a static table of rows, which the base class turns into items and
 * runs. The code page row is handled here, because its value is the global MultiByteCodePage and
 * not a field of the reading settings. Its command passes through OnOwnCommand to ToggleCodePage,
 * after which the base refreshes the row texts.
 */
#include "pages/ReadSettingDlg.h"

#include "books/TextCodec.h"
#include "engine/ReaderEngine.h"
#include "engine/document/BookDocument.h"
#include "pages/AutoSaveDlg.h"
#include "pages/PageLaunchers.h"

namespace {

constexpr UINT kCodePageGbk = 936;
constexpr UINT kCodePageBig5 = 950;

std::u16string CodePageText(const ReadingSettings&) {
    return MultiByteCodePage == kCodePageGbk ? u"简体GBK" : u"繁体BIG5";
}

std::u16string AutoSaveValueText(const ReadingSettings& s) { return AutoSaveText(s.AutoSaveSeconds); }

}  // namespace

// 936 becomes 950, and a value other than 936 becomes 936. The global changes even without an
// engine or an open text book.
void ToggleCodePage(CReaderEngine* engine) {
    MultiByteCodePage = MultiByteCodePage == kCodePageGbk ? kCodePageBig5 : kCodePageGbk;
    // A book's codec keeps the code page it was made with: only a new book reads the text anew.
    if (!engine || !engine->GetTextDocument()) return;
    CBookDocument* document = engine->GetDocument();
    // Path and position are copied out before CloseDocument, since the reopening needs both once
    // the old document is gone.
    std::u16string path = document->GetBookPath();
    BookEntry at;
    at.position = document->GetPosition();
    engine->CloseDocument(true);
    engine->OpenBookAt(path.c_str(), &at);
}

IMPLEMENT_DYNAMIC(CReadSettingDlg, CSettingsPage)

BEGIN_MESSAGE_MAP(CReadSettingDlg, CSettingsPage)
    ON_COMMAND_RANGE(IDOK, IDOK, &CReadSettingDlg::OnPageCommand)
    ON_COMMAND_RANGE(991, 1007, &CReadSettingDlg::OnPageCommand)
    ON_COMMAND_RANGE(1023, 1023, &CReadSettingDlg::OnPageCommand)
END_MESSAGE_MAP()

const SettingsPageLayout& CReadSettingDlg::PageLayout() {
    static const SettingsPageLayout layout{
        kPageTemplate201,
        u"阅读设置",
        {
            SubPageRow(u"定时保存设置", 994).WithText(AutoSaveValueText).Opening(ShowAutoSaveDlg),
            SubPageRow(u"电子书编码方式", kCodePageCommand).WithText(CodePageText),
            SwitchRow(u"翻页保留上一行", 1000, SETTING_NUMBER(SaveLastLine)),
            SwitchRow(u"从书籍开始处查找", 1007, SETTING_FLAG(SearchFromBegin)),
            SwitchRow(u"到达末尾打开下一书籍/章节", 995, SETTING_FLAG(AutoNextFile)),
        },
        {PageButton{u"返 回", IDOK}},
    };
    return layout;
}

CReadSettingDlg::CReadSettingDlg(CWnd* parent) : CSettingsPage(PageLayout(), parent) {}

bool CReadSettingDlg::OnOwnCommand(int command) {
    // True keeps the base from looking for a button or row with this command; false hands it on to
    // them.
    if (command != kCodePageCommand) return false;
    if (owner) ToggleCodePage(owner);
    return true;
}

int ShowReadSettingDlg(CReaderEngine* engine, CWnd* parent) { return RunOwnedPage<CReadSettingDlg>(engine, parent); }
