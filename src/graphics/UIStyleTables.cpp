/*
 * Holds the constant rows behind both built-in styles. Small constexpr helpers turn picture ids,
 * transparency, draw mode and centre rectangle into a large-screen and a small-screen picture, and
 * each element row carries one such set for the modern style and one for the classic style.
 * Colours need no such split, so their rows hold a single value. The two lookup functions scan
 * these tables and hand out pointers into them, which callers must neither free nor write through.
 */
#include "graphics/UIStyleTables.h"

namespace {

constexpr bool T = true;   // keeps its own transparency, drawn through the imaging codec
constexpr bool O = false;  // opaque, pre-rendered over the key colour

// The two sizes differ only in id and centre; transparency and draw mode are shared. Pair(100,
// 200, T, 0) gives {100, true, 0} for large screens and {200, true, 0} for small ones, both with
// an all-zero centre because none was passed.
constexpr SkinPictureSet Pair(int large, int small, bool transparent, int mode, RECT largeCentre = {0, 0, 0, 0},
                              RECT smallCentre = {0, 0, 0, 0}) {
    return {{large, transparent, mode, largeCentre}, {small, transparent, mode, smallCentre}};
}
// One picture for both screen sets.
constexpr SkinPictureSet One(int id, bool transparent, int mode, RECT centre = {0, 0, 0, 0}) {
    // The centre goes to both halves as well, so SkinPictureSet::For returns the same data
    // whichever screen is asked for.
    return Pair(id, id, transparent, mode, centre, centre);
}
// For sets whose halves differ in more than Pair can express. The classic caption bar needs it:
// picture 1102 in mode 0 on large screens, but the modern picture 102 in mode 1 on small ones.
constexpr SkinPictureSet Sized(SkinPicture large, SkinPicture small) { return {large, small}; }
// Resource id 0 stands for no picture. The classic toolbar separator uses it, since only the
// modern style has one.
constexpr SkinPictureSet kNoPicture = One(0, O, 0);

// RECT order is left, top, right, bottom. Both centres span 5 by 2, but the small one starts at 4,
// 4 instead of 9, 9.
constexpr RECT kProgressLarge{9, 9, 14, 11}, kProgressSmall{4, 4, 9, 6};
// Shared by the blue, black and green popup buttons, so a change here affects all three in that
// style.
constexpr RECT kModernButton{12, 9, 15, 58}, kClassicButton{12, 12, 17, 55};
// Used by the modern task bar and by the highlight of both styles; the classic bar has its own
// centre.
constexpr RECT kTaskBar{9, 9, 12, 35};

}  // namespace

// Within a Pair the small id is the large one plus 100, and a classic id is the modern one plus
// 1000 unless the classic style reuses the modern picture, as for 103 and 203. The size must match
// the number of rows: extra rows do not compile, while missing ones leave zeroed rows at the end,
// with element 0 and a null section, which code walking the table would meet.
const std::array<UIElementDefaults, 42> kUIElementDefaults = {{
    {kElementSwitchOn, u"开关按键-开", Pair(100, 200, T, 0), Pair(1100, 1200, T, 0)},
    {kElementSwitchOff, u"开关按键-关", Pair(101, 201, T, 0), Pair(1101, 1201, T, 0)},
    {kElementCaptionBar, u"标题栏背景", One(102, O, 1), Sized({1102, O, 0, {}}, {102, O, 1, {}})},
    {kElementProgressBack, u"进度条背景", Pair(103, 203, T, 4, kProgressLarge, kProgressSmall),
     Pair(103, 203, T, 4, kProgressLarge, kProgressSmall)},
    {kElementProgressFront, u"进度条前景", Pair(104, 204, T, 4, kProgressLarge, kProgressSmall),
     Pair(104, 204, T, 4, kProgressLarge, kProgressSmall)},
    {kElementTextToolbar, u"文字工具栏背景", One(106, O, 1), One(1106, O, 1)},
    {kElementTextToolbarHighlight, u"文字工具栏高亮", One(107, O, 1), One(107, O, 1)},
    {kElementOptionButton, u"多选一按键", Pair(108, 208, T, 0), Pair(1108, 1208, T, 0)},
    {kElementListHighlight, u"列表框高亮", One(109, O, 0), One(1109, O, 0)},
    {kElementEditBox, u"编辑框背景", One(110, T, 3, {5, 5, 403, 28}), One(110, T, 3, {5, 5, 403, 28})},
    {kElementMessageBox, u"消息提示框背景", One(120, T, 2, {20, 16, 137, 131}), One(120, T, 2, {20, 16, 137, 131})},
    {kElementPreviewFrame, u"图片预览框背景", One(121, T, 3, {12, 11, 191, 189}), One(121, T, 3, {12, 11, 191, 189})},
    {kElementPopupMenu, u"弹出菜单背景", One(122, T, 1), One(1122, T, 1)},
    {kElementPopupMenuHead, u"弹出菜单背景头部", One(126, T, 2, {13, 12, 705, 16}), One(1126, T, 2, {13, 12, 705, 16})},
    {kElementPopupBlueButton, u"弹出菜单蓝色按钮", One(125, T, 4, kModernButton), One(1125, T, 4, kClassicButton)},
    {kElementPopupBlackButton, u"弹出菜单黑色按钮", One(123, T, 4, kModernButton), One(1123, T, 4, kClassicButton)},
    {kElementPopupGreenButton, u"弹出菜单绿色按钮", One(124, T, 4, kModernButton), One(1124, T, 4, kClassicButton)},
    {kElementWelcome, u"欢迎背景", Pair(129, 229, O, 0), Pair(1129, 1229, O, 0)},
    {kElementTaskBar, u"阅读界面任务栏背景", One(140, T, 4, kTaskBar), One(1140, O, 4, {0, 0, 719, 39})},
    {kElementTaskBarHighlight, u"阅读界面任务栏高亮", One(141, T, 4, kTaskBar), One(141, T, 4, kTaskBar)},
    {kElementReaderToolbar, u"阅读界面工具栏背景", One(150, O, 0), One(1150, O, 1)},
    {kElementToolbarSeparator, u"阅读界面工具栏分割栏", One(151, T, 0), kNoPicture},
    {kElementToolbarIcons, u"阅读界面工具栏图标", Pair(152, 252, T, 0), Pair(1152, 1252, T, 0)},
    {kElementToolbarPressedIcons, u"阅读界面工具栏按下图标", Pair(153, 253, T, 0), Pair(153, 253, T, 0)},
    {kElementPictureToolbarIcons, u"阅读界面图片工具栏图标", Pair(154, 254, T, 0), Pair(1154, 1254, T, 0)},
    {kElementPictureToolbarPressedIcons, u"阅读界面图片工具栏按下图标", Pair(155, 255, T, 0), Pair(155, 255, T, 0)},
    {kElementFolderIcon, u"文件夹图标", Pair(160, 260, T, 0), Pair(1160, 1260, T, 0)},
    {kElementTxtIcon, u"TXT格式图标", Pair(161, 261, T, 0), Pair(1161, 1261, T, 0)},
    {kElementUmdIcon, u"UMD格式图标", Pair(162, 262, T, 0), Pair(1162, 1262, T, 0)},
    {kElementChmIcon, u"CHM格式图标", Pair(163, 263, T, 0), Pair(1163, 1263, T, 0)},
    {kElementHtmlIcon, u"HTML格式图标", Pair(164, 264, T, 0), Pair(1164, 1264, T, 0)},
    {kElementZipIcon, u"ZIP格式图标", Pair(165, 265, T, 0), Pair(1165, 1265, T, 0)},
    {kElementPdfIcon, u"PDF格式图标", Pair(166, 266, T, 0), Pair(1166, 1266, T, 0)},
    {kElementPdbIcon, u"PDB格式图标", Pair(167, 267, T, 0), Pair(1167, 1267, T, 0)},
    {kElementPictureIcon, u"图像格式图标", Pair(168, 268, T, 0), Pair(1168, 1268, T, 0)},
    {kElementFb2Icon, u"FB2格式图标", Pair(174, 274, T, 0), Pair(1174, 1274, T, 0)},
    {kElementEpubIcon, u"EPUB格式图标", Pair(173, 273, T, 0), Pair(1173, 1273, T, 0)},
    {kElementRarIcon, u"RAR格式图标", Pair(175, 275, T, 0), Pair(1175, 1275, T, 0)},
    {kElementParentFolderIcon, u"上级文件夹图标", Pair(176, 276, T, 0), Pair(1176, 1276, T, 0)},
    {kElementThemeIcon, u"主题图标", Pair(171, 271, T, 0), Pair(1171, 1271, T, 0)},
    {kElementFontIcon, u"字体图标", Pair(172, 272, T, 0), Pair(1172, 1272, T, 0)},
    {kElementBookmarkIcon, u"书签图标", Pair(169, 269, T, 0), Pair(1169, 1269, T, 0)},
}};

// Rows stand in the order of UIColourId. A colour added to the enum raises kUIColourCount, and
// until it gets a row here the array ends in a zeroed row that claims colour 0.
const std::array<UIColourDefault, kUIColourCount> kUIColourDefaults = {{
    {kColourSettingsBack, u"设置窗口背景颜色", {239, 239, 239, 0}},
    {kColourCaptionText, u"标题栏文字颜色", {0, 0, 0, 0}},
    {kColourSettingsArrow, u"设置界面箭头颜色", {148, 162, 173, 0}},
    {kColourPopupMenuText, u"弹出菜单文字颜色", {233, 233, 233, 0}},
    {kColourSeparator1, u"设置窗口分隔栏颜色1", {202, 202, 202, 0}},
    {kColourSeparator2, u"设置窗口分隔栏颜色2", {253, 253, 253, 0}},
    {kColourSettingsHighlightText, u"设置界面高亮文字颜色", {0, 0, 0, 0}},
    {kColourSettingsText, u"设置界面文字颜色", {0, 0, 0, 0}},
    {kColourSettingsDisabledText, u"设置界面禁止状态文字颜色", {148, 162, 173, 0}},
    {kColourSettingsDescriptionText, u"设置界面描述文字颜色", {148, 162, 173, 0}},
    {kColourTextToolbarText, u"文字工具栏文字颜色", {255, 255, 255, 0}},
    {kColourTextToolbarDisabledText, u"文字工具栏禁止状态文字颜色", {128, 128, 128, 0}},
    {kColourTextToolbarHighlightText, u"文字工具栏高亮文字颜色", {0, 0, 0, 0}},
    {kColourTaskBarHighlightText, u"阅读界面任务栏文字高亮颜色", {88, 88, 98, 0}},
    {kColourTaskBarPercentText, u"阅读界面任务栏百分比文字颜色", {233, 233, 233, 0}},
    {kColourTaskBarTitleText, u"阅读界面任务栏书名文字颜色", {233, 233, 233, 0}},
    {kColourTaskBarTimeText, u"阅读界面任务栏时间文字颜色", {233, 233, 233, 0}},
    {kColourMessageBoxText, u"消息提示框文字颜色", {255, 255, 255, 0}},
    {kColourMessageBoxButtonText, u"消息提示框按钮文字颜色", {255, 255, 255, 0}},
}};

// 132 comes between 122 and 123.
const std::array<int, 19> kToolbarStripCommands = {114, 115, 116, 117, 118, 119, 120, 121, 122, 132,
                                                   123, 124, 125, 126, 127, 135, 136, 137, 138};
// Position decides the square: 139 is square 0 and 142 is square 3, just as 132 is square 9 of the
// main strip and 123 is square 10. Commands 128 to 131, 133, 134 and 143 are in neither list.
const std::array<int, 4> kPictureToolbarStripCommands = {139, 140, 141, 142};

const UIElementDefaults* FindElementDefaults(int element) {
    // The row's own number is compared because element numbers are not table positions: they jump
    // from 25 to 86, so kElementFolderIcon (86) sits at index 26.
    for (const UIElementDefaults& row : kUIElementDefaults)
        if (row.element == element) return &row;
    // Elements 26 to 85 and kElementNone end up here, so the result needs a null test before use.
    return nullptr;
}

const UIColourDefault* FindColourDefault(int colour) {
    // Matching on the number keeps the lookup independent of row order.
    for (const UIColourDefault& row : kUIColourDefaults)
        if (row.colour == colour) return &row;
    return nullptr;
}
