/*
 * Reads type and skin path from the global UI style and selects by creating another; one
 * function-local static serves all callers.
 */
#include "engine/CurrentUIStyleSelector.h"

#include "graphics/UIStyle.h"

UIStyleChoice CCurrentUIStyleSelector::GetCurrentStyle() {
    CUIStyle* style = GetCurrentUIStyle();
    return UIStyleChoice{style->GetStyleType(), style->GetSkinFilePath()};
}

void CCurrentUIStyleSelector::SelectStyle(int type, const WCHAR* skinPath) { CreateUIStyle(type, skinPath); }

CUIStyleSelector* GetCurrentUIStyleSelector() {
    static CCurrentUIStyleSelector selector;
    return &selector;
}
