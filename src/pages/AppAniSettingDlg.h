#pragma once
// The transitions page: the ten transition records of the settings, each with the name
// of its effect and opening the effect editor, and the page sound switch. It edits the
// engine's settings in place; "放弃修改" brings back the records and the switch as they
// were when the page opened.

#include "controls/BaseDialog.h"
#include "controls/CaptionItem.h"
#include "controls/ScrollPanel.h"
#include "controls/TextItem.h"
#include "controls/ToolbarPanel.h"
#include "engine/ReadingSettings.h"
#include "pages/PageTemplates.h"

enum AppAniCommand { kPageSoundCommand = 1003, kAnimationDefaults = 32772, kAnimationDiscard = 32773 };

class CAppAniSettingDlg : public CBaseDialog {
    DECLARE_DYNAMIC(CAppAniSettingDlg)

public:
    static constexpr UINT kTemplate = kPageTemplate211;

    explicit CAppAniSettingDlg(CWnd* parent);

    BOOL OnInitDialog() override;
    HBITMAP CreateSnapshot() override;
    void Relayout() override;
    void UpdateItems();

    // The row of a record (by its command 100..109), or null.
    CTextItem* GetRecordRow(int command);
    CTextItem& GetSoundRow() { return soundRow; }

protected:
    afx_msg void OnPageCommand(UINT id);
    DECLARE_MESSAGE_MAP()

    AnimationSettings snapshot;
    CScrollPanel scroll;
    CCaptionItem headings[5];
    CTextItem recordRows[kAnimationCount];
    CTextItem soundRow;
    CToolbarPanel buttons;
};
