#pragma once
// Key mapping: a reader function for each hardware key of the text view (mode 1) or of
// the picture view (mode 3). A key row opens the function list for that key; rows whose
// function differs from the map as it was when the page opened show in red. The engine's
// map changes only on "返 回".

#include "controls/BaseDialog.h"
#include "pages/PageTemplates.h"
#include "controls/CaptionItem.h"
#include "controls/ScrollPanel.h"
#include "controls/TextItem.h"
#include "controls/ToolbarPanel.h"
#include "engine/ReadingSettings.h"

// The keys the page lists, the volume keys aside (the general page sets those).
constexpr int kKeyRowCount = 19;
// The key-mapping and function-list modes.
enum KeyPageMode { kKeyModeText = 1, kKeyModePicture = 3 };

// The value colours of a key row.
constexpr COLORREF kKeyUnchangedColour = RGB(148, 162, 173);
constexpr COLORREF kKeyChangedColour = RGB(127, 0, 0);

class CKeyboardSettingDlg : public CBaseDialog {
    DECLARE_DYNAMIC(CKeyboardSettingDlg)

public:
    static constexpr UINT kTemplate = kPageTemplate211;

    explicit CKeyboardSettingDlg(CWnd* parent);

    int mode = kKeyModeText;

    BOOL OnInitDialog() override;
    HBITMAP CreateSnapshot() override;
    void Relayout() override;
    void UpdateItems();

    const KeyMap& GetWorkingMap() const { return working; }
    // The row of a key's virtual-key code, or null.
    CTextItem* GetKeyRow(int virtualKey);
    // The valid map of the mode in a settings record.
    static KeyMap& ModeMap(ReadingSettings& settings, int mode);

protected:
    afx_msg void OnPageCommand(UINT id);
    DECLARE_MESSAGE_MAP()

    KeyMap working;
    KeyMap reference;
    CScrollPanel scroll;
    CCaptionItem headings[3];
    CTextItem keyRows[kKeyRowCount];
    CToolbarPanel buttons;
};

// The text a key row shows for a function: its display name, or "无  操  作".
const WCHAR* GetKeyFunctionText(int function);
