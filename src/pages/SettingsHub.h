#pragma once
// What the three settings hubs share: rows that each open a settings page, and the two
// buttons "返 回" (back to the main menu) and "主 界 面" (the reading screen: the main
// menu closes as well).

#include "pages/SettingsPage.h"

// The hubs' buttons.
constexpr int kHubBackCommand = IDOK;
constexpr int kHubHomeCommand = 5;

// A hub page of the given title and rows; templateId 211.
SettingsPageLayout MakeHubLayout(const WCHAR* title, std::vector<SettingsRow> rows,
                                 CBaseDialog::StandardScroll scroll);
