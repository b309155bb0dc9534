#pragma once
// The UI style: the skin pictures and colours every screen draws with, the main menu's
// banner and the page sound. One style is current at a time; CreateUIStyle replaces it
// as a whole. Built-in pictures are "GIF" resources in a large-screen and a small-screen
// set; an external style lays a skin file over the modern defaults.

#include <string>

#include "graphics/GifAnimation.h"
#include "graphics/RGBColour.h"
#include "graphics/SkinElement.h"
#include "graphics/UIStyleType.h"

class CMemoryStream;

// The style's elements by number. Skin files name them by section (UIStyleTables.h).
enum UIElementId {
    kElementSwitchOn = 0,
    kElementSwitchOff = 1,
    kElementCaptionBar = 2,
    kElementProgressBack = 3,
    kElementProgressFront = 4,
    kElementTextToolbar = 5,
    kElementTextToolbarHighlight = 6,
    kElementOptionButton = 7,
    kElementListHighlight = 8,
    kElementEditBox = 9,
    kElementMessageBox = 10,
    kElementPreviewFrame = 11,
    kElementPopupMenu = 12,
    kElementPopupMenuHead = 13,
    kElementPopupBlueButton = 14,
    kElementPopupBlackButton = 15,
    kElementPopupGreenButton = 16,
    kElementWelcome = 17,
    kElementTaskBar = 18,
    kElementTaskBarHighlight = 19,
    kElementReaderToolbar = 20,
    kElementToolbarSeparator = 21,
    kElementToolbarIcons = 22,
    kElementToolbarPressedIcons = 23,
    kElementPictureToolbarIcons = 24,
    kElementPictureToolbarPressedIcons = 25,
    kElementFirstToolbarIcon = 26,         // command 114; up to 55 for command 143
    kElementFirstPressedToolbarIcon = 56,  // command 114; up to 85 for command 143
    kElementFolderIcon = 86,
    kElementTxtIcon = 87,
    kElementUmdIcon = 88,
    kElementChmIcon = 89,
    kElementHtmlIcon = 90,
    kElementZipIcon = 91,
    kElementPdfIcon = 92,
    kElementPdbIcon = 93,
    kElementPictureIcon = 94,
    kElementFb2Icon = 95,
    kElementEpubIcon = 96,
    kElementRarIcon = 97,
    kElementParentFolderIcon = 98,
    kElementThemeIcon = 99,
    kElementFontIcon = 100,
    kElementBookmarkIcon = 101,
    kElementNone = 102,  // never holds a picture: what requests that match nothing get
    kUIElementCount = 103,
};

enum UIColourId {
    kColourSettingsBack = 0,
    kColourCaptionText = 1,
    kColourSettingsArrow = 2,
    kColourPopupMenuText = 3,
    kColourSeparator1 = 4,
    kColourSeparator2 = 5,
    kColourSettingsHighlightText = 6,
    kColourSettingsText = 7,
    kColourSettingsDisabledText = 8,
    kColourSettingsDescriptionText = 9,
    kColourTextToolbarText = 10,
    kColourTextToolbarDisabledText = 11,
    kColourTextToolbarHighlightText = 12,
    kColourTaskBarHighlightText = 13,
    kColourTaskBarPercentText = 14,
    kColourTaskBarTitleText = 15,
    kColourTaskBarTimeText = 16,
    kColourMessageBoxText = 17,
    kColourMessageBoxButtonText = 18,
    kUIColourCount = 19,
};

// The reader functions that have toolbar icons.
constexpr int kFirstToolbarCommand = 114;
constexpr int kLastToolbarCommand = 143;

class CUIStyle {
public:
    CUIStyle() = default;
    // Releases every picture, the banner's frames and the page sound.
    virtual ~CUIStyle();
    CUIStyle(const CUIStyle&) = delete;
    CUIStyle& operator=(const CUIStyle&) = delete;

    virtual int GetStyleType() const = 0;
    virtual std::u16string GetSkinFilePath() const { return std::u16string(); }
    virtual const WCHAR* GetStyleName() const = 0;
    // Reads a skin file into this style (SkinFile.cpp).
    virtual bool LoadSkinFile(const WCHAR* path);

    // Elements come back loaded; colours as copies.
    virtual CSkinElement* GetSwitchOnImage() { return GetElement(&elements[kElementSwitchOn]); }
    virtual CSkinElement* GetSwitchOffImage() { return GetElement(&elements[kElementSwitchOff]); }
    virtual CSkinElement* GetCaptionBarImage() { return GetElement(&elements[kElementCaptionBar]); }
    virtual RGBColour GetCaptionTextColour() { return Colour(kColourCaptionText); }
    virtual RGBColour GetSettingsTextColour() { return Colour(kColourSettingsText); }
    virtual RGBColour GetSettingsDisabledTextColour() { return Colour(kColourSettingsDisabledText); }
    virtual RGBColour GetSettingsDescriptionTextColour() { return Colour(kColourSettingsDescriptionText); }
    virtual RGBColour GetSettingsArrowColour() { return Colour(kColourSettingsArrow); }
    virtual CSkinElement* GetProgressBackImage() { return GetElement(&elements[kElementProgressBack]); }
    virtual CSkinElement* GetProgressFrontImage() { return GetElement(&elements[kElementProgressFront]); }
    virtual CSkinElement* GetTextToolbarImage() { return GetElement(&elements[kElementTextToolbar]); }
    virtual CSkinElement* GetTextToolbarHighlightImage() { return GetElement(&elements[kElementTextToolbarHighlight]); }
    virtual RGBColour GetTextToolbarTextColour() { return Colour(kColourTextToolbarText); }
    virtual RGBColour GetTextToolbarDisabledTextColour() { return Colour(kColourTextToolbarDisabledText); }
    virtual RGBColour GetTextToolbarHighlightTextColour() { return Colour(kColourTextToolbarHighlightText); }
    virtual CSkinElement* GetOptionButtonImage() { return GetElement(&elements[kElementOptionButton]); }
    virtual CSkinElement* GetEditBoxImage() { return GetElement(&elements[kElementEditBox]); }
    virtual CSkinElement* GetListHighlightImage() { return GetElement(&elements[kElementListHighlight]); }
    virtual RGBColour GetSettingsHighlightTextColour() { return Colour(kColourSettingsHighlightText); }
    virtual RGBColour GetSettingsBackColour() { return Colour(kColourSettingsBack); }
    // Index 0 or 1.
    virtual RGBColour GetSeparatorColour(int index) { return Colour(kColourSeparator1 + index); }
    virtual CSkinElement* GetMessageBoxImage() { return GetElement(&elements[kElementMessageBox]); }
    virtual RGBColour GetMessageBoxTextColour() { return Colour(kColourMessageBoxText); }
    virtual RGBColour GetMessageBoxButtonTextColour() { return Colour(kColourMessageBoxButtonText); }
    virtual CSkinElement* GetPreviewFrameImage() { return GetElement(&elements[kElementPreviewFrame]); }
    virtual CSkinElement* GetPopupMenuImage() { return GetElement(&elements[kElementPopupMenu]); }
    virtual CSkinElement* GetPopupMenuHeadImage() { return GetElement(&elements[kElementPopupMenuHead]); }
    virtual CSkinElement* GetPopupBlueButtonImage() { return GetElement(&elements[kElementPopupBlueButton]); }
    virtual CSkinElement* GetPopupBlackButtonImage() { return GetElement(&elements[kElementPopupBlackButton]); }
    virtual CSkinElement* GetPopupGreenButtonImage() { return GetElement(&elements[kElementPopupGreenButton]); }
    virtual RGBColour GetPopupMenuTextColour() { return Colour(kColourPopupMenuText); }
    virtual CSkinElement* GetWelcomeImage() { return GetElement(&elements[kElementWelcome]); }
    virtual CSkinElement* GetTaskBarImage() { return GetElement(&elements[kElementTaskBar]); }
    virtual CSkinElement* GetTaskBarHighlightImage() { return GetElement(&elements[kElementTaskBarHighlight]); }
    virtual RGBColour GetTaskBarHighlightTextColour() { return Colour(kColourTaskBarHighlightText); }
    virtual RGBColour GetTaskBarPercentTextColour() { return Colour(kColourTaskBarPercentText); }
    virtual RGBColour GetTaskBarTitleTextColour() { return Colour(kColourTaskBarTitleText); }
    virtual RGBColour GetTaskBarTimeTextColour() { return Colour(kColourTaskBarTimeText); }
    virtual CSkinElement* GetReaderToolbarImage() { return GetElement(&elements[kElementReaderToolbar]); }
    virtual CSkinElement* GetToolbarSeparatorImage() { return GetElement(&elements[kElementToolbarSeparator]); }

    // The strips themselves, as they are (loaded with the defaults).
    virtual CSkinElement* GetToolbarIconStrip() { return &elements[kElementToolbarIcons]; }
    virtual CSkinElement* GetPictureToolbarIconStrip() { return &elements[kElementPictureToolbarIcons]; }
    // The icon of a reader function 114 to 143 (empty for those without one); element
    // kElementNone for any other command.
    virtual CSkinElement* GetToolbarIcon(int command);
    virtual CSkinElement* GetToolbarPressedIconStrip() { return &elements[kElementToolbarPressedIcons]; }
    virtual CSkinElement* GetToolbarPressedIcon(int command);
    // By extension without its dot, ignoring case; "DIR" and "DIR_UP" for folders.
    virtual CSkinElement* GetFileTypeIcon(const WCHAR* extension);
    // The element number of that icon (kElementNone for an unknown extension), for
    // holders that keep numbers rather than pointers (GetElementById).
    static int GetFileTypeIconId(const WCHAR* extension);
    virtual CSkinElement* GetBookmarkIcon() { return GetElement(&elements[kElementBookmarkIcon]); }
    virtual CSkinElement* GetFontIcon() { return GetElement(&elements[kElementFontIcon]); }
    virtual CSkinElement* GetThemeIcon() { return GetElement(&elements[kElementThemeIcon]); }
    // Loaded from the program folder's "\Pagewright.dat" while it holds no frames.
    virtual CGifAnimation* GetMenuAnimation();
    // Plays "\Sound\Page.wav" (read at the first call) without waiting for it.
    virtual void PlayPageSound();
    // Builds the defaults, then loads the element unless it is empty or loaded.
    virtual CSkinElement* GetElement(CSkinElement* element);
    virtual CSkinElement* SetElement(CSkinElement* element, const SkinElementDesc& description);
    // Fills every element and colour with the style's defaults, once.
    virtual void BuildDefaults() = 0;

    // An element by number, as GetElement gives it (kElementNone and numbers out of
    // range give kElementNone as it is). Holders of an element that must outlive the
    // style, such as list entries, keep the number and ask the current style again:
    // a pointer dies with the style that handed it out.
    CSkinElement* GetElementById(int id);

    CSkinElement elements[kUIElementCount];
    CGifAnimation menuBanner;
    CMemoryStream* pageSound = nullptr;
    bool pageSoundFailed = false;  // "\Sound\Page.wav" did not load; not tried again
    RGBColour colours[kUIColourCount];
    bool defaultsBuilt = false;

protected:
    // The modern or the classic table.
    void BuildDefaultsFrom(bool classic);

private:
    // Colours are defaults only once they are built, whichever is asked for first.
    RGBColour Colour(int id) {
        BuildDefaults();
        return colours[id];
    }
};

class CModernUIStyle : public CUIStyle {
public:
    int GetStyleType() const override { return kUIStyleModern; }
    const WCHAR* GetStyleName() const override { return u"现代界面风格"; }
    void BuildDefaults() override { BuildDefaultsFrom(false); }
};

class CClassicUIStyle : public CUIStyle {
public:
    int GetStyleType() const override { return kUIStyleClassic; }
    const WCHAR* GetStyleName() const override { return u"经典界面风格"; }
    void BuildDefaults() override { BuildDefaultsFrom(true); }
};

// The modern defaults with a skin file laid over them.
class CExternalUIStyle : public CUIStyle {
public:
    int GetStyleType() const override { return kUIStyleSkinFile; }
    std::u16string GetSkinFilePath() const override { return skinPath; }
    const WCHAR* GetStyleName() const override { return u"外部自定义界面风格"; }
    // Builds the modern defaults first; keeps the path only when the file was read.
    bool LoadSkinFile(const WCHAR* path) override;
    void BuildDefaults() override { BuildDefaultsFrom(false); }

    std::u16string skinPath;
};

// The current style; never null (a modern style is made when there is none yet).
CUIStyle* GetCurrentUIStyle();
int GetCurrentUIStyleType();
// Makes a style of that type current: the same built-in type again changes nothing,
// an external style (type 0) is always made anew from skinPath, and an unknown type
// leaves the current style.
void CreateUIStyle(int type, const WCHAR* skinPath);
// A built-in picture id of the large set turned into the set of this screen.
int ScreenResId(int id);
