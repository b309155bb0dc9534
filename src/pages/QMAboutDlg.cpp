/*
 * Shows a fixed table of captions and values as the rows of a standard list page with one button.
 * OnInitDialog goes through the page in order: begin, add the rows, create the bar, finish. The
 * snapshot and Relayout then work on the same panel and bar.
 */
#include "pages/QMAboutDlg.h"

#include "pages/PageLaunchers.h"
#include "pages/PageTemplates.h"

namespace {

struct AboutRow {
    const WCHAR* caption;
    const WCHAR* value;
};

// The maker's details.
const AboutRow kAboutRows[CQMAboutDlg::kRowCount] = {
    {u"作者", u"Quillmere 开发组"},
    {u"QQ    :", u"未公开"},
    {u"主页", u"quillmere.example.org"},
    {u"欢迎来信提出意见和建议", u""},
};

}  // namespace

IMPLEMENT_DYNAMIC(CQMAboutDlg, CBaseDialog)

CQMAboutDlg::CQMAboutDlg(CWnd* parent) : CBaseDialog(kPageTemplate204, parent) {}

BOOL CQMAboutDlg::OnInitDialog() {
    // When the page can't be begun, neither rows nor bar are made, but the dialog still opens.
    if (!BeginStandardPage(listPanel, title, u"QuillmereV3.61")) return TRUE;
    for (int i = 0; i < kRowCount; ++i) {
        rows[i].SetCaption(kAboutRows[i].caption);
        rows[i].SetValueText(kAboutRows[i].value);
        rows[i].ShowArrow(false);
        AddStandardRow(listPanel, rows[i], kRowCommand);
    }
    CreateStandardButtonBar(bottomBar, CToolbarPanel::kSecondControlId);
    bottomBar.bar.SetButton(0, u"返 回", IDOK);
    FinishStandardPage(listPanel, &bottomBar, &rows[0], kScrollAsItIs);
    return TRUE;
}

HBITMAP CQMAboutDlg::CreateSnapshot() { return RenderSnapshot(&listPanel, &bottomBar, nullptr); }

void CQMAboutDlg::Relayout() {
    RelayoutStandardPage(&listPanel, &bottomBar);
    // The bar has no window if OnInitDialog stopped early, hence the test before repainting.
    if (bottomBar.m_hWnd) bottomBar.Invalidate(TRUE);
}

// ---- Launcher ------------------------------------------------------------------------

int ShowAboutDlg(CReaderEngine* engine, CWnd* parent) { return RunOwnedPage<CQMAboutDlg>(engine, parent); }
