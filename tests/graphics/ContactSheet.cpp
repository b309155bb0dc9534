// qm_contact_sheets FOLDER: writes the contact sheets of the built-in art into FOLDER:
//   elements-<look>-<set>.png  every element of a style at a screen set, drawn in its mode
//                              at typical sizes on a light and on a dark background, the
//                              icon strips cut into squares with the function under each;
//   screens-<look>-<set>.png   mock screens built from them;
//   banner.png                 the banner's frames as the main menu draws them.
// Fails when a picture is missing or does not draw.

#include "graphics/ContactSheet.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/backend/Script.h"
#include "platform/device/Com.h"
#include "platform/files/WinFiles.h"
#include "platform/gdi/ScreenBuffer.h"
#include "resources/Pictures.h"

namespace sheet {

using art::Art;
using art::Look;
using art::PictureSpec;

// The boards share one device screen, the ScreenBuffer singleton, so one board is in use at a time
// and opening another resizes the picture under it. The resize comes before GetDC so that the
// context belongs to a screen of the new size.
Board::Board(int width, int height, COLORREF background) {
    ScreenBuffer::Instance().Resize(width, height);
    dc_ = GetDC(nullptr);
    Fill(RECT{0, 0, width, height}, background);
}

Board::~Board() { ReleaseDC(nullptr, dc_); }

void Board::Fill(const RECT& r, COLORREF c) {
    HBRUSH brush = CreateSolidBrush(c);
    FillRect(dc_, &r, brush);
    DeleteObject(brush);
}

void Board::Text(const RECT& r, const std::u16string& text, int height, COLORREF colour, UINT flags, bool bold) {
    LOGFONTW lf{};
    // A negative lfHeight asks GDI for the height of the characters without the internal leading;
    // a positive one would mean the whole cell and give smaller letters.
    lf.lfHeight = -height;
    lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    lf.lfQuality = ANTIALIASED_QUALITY;
    HFONT font = CreateFontIndirectW(&lf);
    HGDIOBJ old = SelectObject(dc_, font);
    SetBkMode(dc_, TRANSPARENT);
    SetTextColor(dc_, colour);
    RECT box = r;
    // DT_NOPREFIX draws an ampersand as it stands instead of underlining the next letter. The
    // rectangle is a copy because DrawTextW takes it as writable.
    DrawTextW(dc_, text.c_str(), static_cast<int>(text.size()), &box, flags | DT_NOPREFIX);
    SelectObject(dc_, old);
    DeleteObject(font);
}

// LineTo leaves out its end point, so the pixel at (x1, y1) stays unpainted and a line from 0 to W
// covers exactly W pixels.
void Board::Line(int x0, int y0, int x1, int y1, COLORREF c) {
    HPEN pen = CreatePen(PS_SOLID, 1, c);
    HGDIOBJ old = SelectObject(dc_, pen);
    MoveToEx(dc_, x0, y0, nullptr);
    LineTo(dc_, x1, y1);
    SelectObject(dc_, old);
    DeleteObject(pen);
}

bool Board::Save(const std::string& path) { return SaveScreenshot(path); }

// Loads each picture at its first use and keeps it by id. The pointer belongs to this cache and
// stays valid as long as the Elements object. A null spec gives null and is not counted.
CSkinElement* Elements::Get(const PictureSpec* spec) {
    if (!spec) return nullptr;
    auto found = loaded_.find(spec->id);
    if (found != loaded_.end()) return found->second.get();
    auto e = std::make_unique<CSkinElement>();
    RECT centre{spec->centre[0], spec->centre[1], spec->centre[2], spec->centre[3]};
    e->SetResource(spec->id, spec->transparent, spec->mode, -1, &centre);
    if (!e->Load()) {
        std::fprintf(stderr, "contact sheet: picture %d (%s) does not load\n", spec->id, spec->name);
        // Counted once for each id: the failed element is cached below like a good one, so later
        // calls find it and do not try again. Callers therefore test IsLoaded as well as the
        // pointer.
        ++failures_;
    }
    return (loaded_[spec->id] = std::move(e)).get();
}

// A load failure has already been counted by Get, so it just returns false here. A picture that
// loads but cannot be drawn is counted at every attempt, which means a sheet laid out twice counts
// it twice.
bool Elements::Draw(HDC dc, const PictureSpec* spec, const RECT& r) {
    CSkinElement* e = Get(spec);
    if (!e || !e->IsLoaded()) return false;
    if (e->Draw(dc, r)) return true;
    std::fprintf(stderr, "contact sheet: picture %d (%s) does not draw\n", spec->id, spec->name);
    ++failures_;
    return false;
}

// Takes the size once after loading; Draw uses it as the source rectangle, so the entire frame is
// stretched. A file that loads without frames is refused.
bool BannerFrames::Load(const std::string& path) {
    if (!animation_.Load(HostPathToDevice(path).c_str())) return false;
    width_ = animation_.width;
    height_ = animation_.height;
    return animation_.frameCount > 0;
}

// Frames are numbered from 0 here and from 1 in the player, so frame 0 selects 1. This moves the
// shared player, hence the mutable member behind const methods.
void BannerFrames::Select(int frame) const {
    animation_.currentFrame = frame + 1;
    animation_.SelectFrame();
}

// The delay is read after selecting, because the player holds the value of its current frame. Draw
// selects its own frame again, so the two may be called in either order.
int BannerFrames::Delay(int frame) const {
    Select(frame);
    return animation_.delayMs;
}

void BannerFrames::Draw(HDC dc, int frame, int x, int y, int width, int height) const {
    Select(frame);
    animation_.Draw(dc, x, y, width, height, 0, 0, width_, height_);
}

// The strip is loaded through the cache, and a short-lived icon element then shows one square of
// its image. Squares are as wide as the strip is high, so the height gives both sides of the
// target.
bool Elements::DrawSquare(HDC dc, const PictureSpec* strip, int index, int x, int y) {
    CSkinElement* e = Get(strip);
    if (!e || !e->IsLoaded()) return false;
    CSkinElement icon;
    icon.SetIcon(&e->image, true, index);
    int s = strip->height;
    return icon.Draw(dc, RECT{x, y, x + s, y + s});
}

namespace {

const COLORREF kPaper = RGB(250, 250, 250);
const COLORREF kLabel = RGB(60, 60, 60);
const COLORREF kLightBack = RGB(239, 239, 239);
const COLORREF kDarkBack = RGB(40, 44, 50);

// The index is the draw mode as the catalogue numbers it, so the names must stay in that order.
// Modes from 2 up are the nine-grid ones, for which the centre is printed too.
const char16_t* ModeName(int mode) {
    static const char16_t* const kNames[] = {u"stretch", u"tile", u"nine-grid tiled", u"nine-grid frame",
                                             u"nine-grid stretched"};
    return mode >= 0 && mode <= 4 ? kNames[mode] : u"?";
}

// Widens byte by byte, which is right for plain ASCII alone; text in other encodings must be
// passed as a u16string literal.
std::u16string Ascii(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// The sizes an element is shown at: the sizes it is drawn at on a screen of the set.
std::vector<SIZE> ShowSizes(const PictureSpec& p, bool large) {
    // Sizes below are in design units times k: the caption bar's 240 by 22 becomes 480 by 44 on
    // large screens. Heights given as p.height are already pixels and are not scaled.
    int k = Unit(large);
    switch (p.art) {
    case Art::CaptionBar: return {{240 * k, 22 * k}};
    case Art::ProgressBack:
    case Art::ProgressFront: return {{150 * k, 11 * k}, {30 * k, 11 * k}, {6 * k, 11 * k}};
    case Art::TextToolbar: return {{240 * k, 25 * k}};
    case Art::TextToolbarHighlight: return {{80 * k, 25 * k}};
    case Art::ListHighlight: return {{240 * k, 38 * k}, {240 * k, 40 * k}};
    // The 10 is a fixed number of pixels, so the box is 25 high on small screens and 40 on large
    // ones, the same as in the mock search bar.
    case Art::EditBox: return {{180 * k, 15 * k + 10}, {90 * k, 15 * k + 10}};
    case Art::MessageBox: return {{150 * k, 90 * k}, {225 * k, 150 * k}};
    case Art::PreviewFrame: return {{120 * k, 100 * k}, {220 * k, 150 * k}};
    case Art::PopupMenu: return {{240 * k, 50 * k}};
    case Art::PopupMenuHead: return {{240 * k, p.height}};
    case Art::PopupBlueButton:
    case Art::PopupBlackButton:
    case Art::PopupGreenButton: return {{180 * k, 32 * k}, {85 * k, 30 * k}};
    case Art::TaskBar: return {{240 * k, 19 * k}};
    case Art::TaskBarHighlight: return {{60 * k, 19 * k}};
    case Art::ReaderToolbar: return {{240 * k, 29 * k}};
    case Art::ToolbarSeparator: return {{p.width, 29 * k}};
    case Art::PageTint: return {{120 * k, 160 * k}};
    default: return {{p.width, p.height}};
    }
}

// One element: its label, then the element on a light and on a dark panel. Returns the
// height used.
int DrawElementRow(Board& b, Elements& elements, const PictureSpec* p, bool large, int y, int width) {
    const int labelWidth = 230, gap = 16;
    // A look or screen set without this picture takes no room on the sheet.
    if (!p) return 0;
    std::string title = std::to_string(p->id) + "  " + p->name;
    std::string detail = std::to_string(p->width) + "x" + std::to_string(p->height) + (p->transparent ? "  T  " : "  O  ");
    std::u16string mode = ModeName(p->mode);
    if (p->mode >= 2)
        mode += Ascii("  {" + std::to_string(p->centre[0]) + "," + std::to_string(p->centre[1]) + "," +
                      std::to_string(p->centre[2]) + "," + std::to_string(p->centre[3]) + "}");
    b.Text(RECT{12, y + 4, labelWidth, y + 24}, Ascii(title), 14, kLabel, DT_LEFT | DT_SINGLELINE, true);
    b.Text(RECT{12, y + 24, labelWidth, y + 60}, Ascii(detail) + mode, 12, kLabel, DT_LEFT | DT_WORDBREAK);

    if (p->IsStrip()) {
        // Entry i is the function number of square i, so the list must have the order of the
        // strip's squares; it also sets how many are drawn.
        const std::vector<int>& functions =
            p->art == Art::ToolbarIcons || p->art == Art::ToolbarPressedIcons ? art::ToolbarSquares() : art::PictureToolbarSquares();
        // A cell is at least 44 pixels wide to leave room for the number under a small square: a
        // 24-pixel square gets 44, a 48-pixel one 56.
        int s = p->height, cell = std::max(s + 8, 44), rowHeight = s + 30;
        for (int back = 0; back < 2; ++back) {
            int top = y + back * (rowHeight + 6);
            int x = labelWidth;
            b.Fill(RECT{x, top, x + cell * static_cast<int>(functions.size()) + 8, top + rowHeight}, back ? kDarkBack : kLightBack);
            for (size_t i = 0; i < functions.size(); ++i) {
                int cx = x + 4 + static_cast<int>(i) * cell;
                elements.DrawSquare(b.dc(), p, static_cast<int>(i), cx + (cell - s) / 2, top + 4);
                b.Text(RECT{cx, top + s + 8, cx + cell, top + rowHeight}, Ascii(std::to_string(functions[i])), 12,
                       back ? RGB(200, 200, 200) : kLabel, DT_CENTER | DT_SINGLELINE);
            }
        }
        // Two rows, the 6 pixels between them and the gap below: squares of 48 give 2 * 78 + 6 +
        // 16 = 178.
        return 2 * rowHeight + 6 + gap;
    }

    std::vector<SIZE> sizes = ShowSizes(*p, large);
    int panelHeight = 0, panelWidth = 16;
    for (const SIZE& s : sizes) {
        panelHeight = std::max<int>(panelHeight, s.cy + 16);
        panelWidth += s.cx + 16;
    }
    // The label reaches down to y + 60, so a low element still takes 64 pixels and the next label
    // stays clear of this one.
    panelHeight = std::max(panelHeight, 64);
    int x = labelWidth;
    // The dark panel is left out when it would pass the sheet's edge. The large message box needs
    // 16 + 316 + 466 = 798 pixels: the light panel ends at 1028, and a second from 1040 would end
    // at 1838, beyond 1500.
    for (int back = 0; back < 2 && x + panelWidth <= width; ++back) {
        b.Fill(RECT{x, y, x + panelWidth, y + panelHeight}, back ? kDarkBack : kLightBack);
        int cx = x + 16;
        for (const SIZE& s : sizes) {
            RECT r{cx, y + 8, cx + s.cx, y + 8 + s.cy};
            if (p->art == Art::ProgressFront) {  // the front is drawn over the back
                elements.Draw(b.dc(), art::PictureFor(Art::ProgressBack, p->look, large), r);
                // The front is cut to three fifths to show a part-filled bar: 150 pixels become
                // 90, and 6 become 3.
                r.right = r.left + (r.right - r.left) * 3 / 5;
            }
            // The separator is shown on a piece of the reader toolbar, so the toolbar has to be
            // drawn first.
            if (p->art == Art::ToolbarSeparator) elements.Draw(b.dc(), art::PictureFor(Art::ReaderToolbar, p->look, large),
                                                               RECT{r.left - 30, r.top, r.right + 30, r.bottom});
            elements.Draw(b.dc(), p, r);
            cx += s.cx + 16;
        }
        x += panelWidth + 12;
    }
    return panelHeight + gap;
}

// Rows follow this order from top to bottom, and a picture missing here does not appear on the
// element sheets. List icons are held back for the shared strip at the end, in the order they have
// here.
const Art kElementOrder[] = {
    Art::SwitchOn, Art::SwitchOff, Art::OptionButton, Art::CaptionBar, Art::ProgressBack, Art::ProgressFront,
    Art::TextToolbar, Art::TextToolbarHighlight, Art::ListHighlight, Art::EditBox, Art::MessageBox,
    Art::PreviewFrame, Art::PopupMenuHead, Art::PopupMenu, Art::PopupBlueButton, Art::PopupBlackButton,
    Art::PopupGreenButton, Art::TaskBar, Art::TaskBarHighlight, Art::ReaderToolbar, Art::ToolbarSeparator,
    Art::ToolbarIcons, Art::ToolbarPressedIcons, Art::PictureToolbarIcons, Art::PictureToolbarPressedIcons,
    Art::FolderIcon, Art::ParentFolderIcon, Art::TxtIcon, Art::UmdIcon, Art::ChmIcon, Art::HtmlIcon,
    Art::ZipIcon, Art::PdfIcon, Art::PdbIcon, Art::PictureIcon, Art::Fb2Icon, Art::EpubIcon, Art::RarIcon,
    Art::ThemeIcon, Art::FontIcon, Art::BookmarkIcon, Art::Welcome, Art::PageTint,
};

// Relies on the list icons forming one unbroken run in the Art enumeration; a value put between
// the two ends counts as a list icon too.
bool IsListIcon(Art a) { return a >= Art::FolderIcon && a <= Art::BookmarkIcon; }

void DrawElementSheet(Elements& elements, Look look, bool large, const std::string& path) {
    const int width = large ? 1500 : 1000;
    // Measure first on a scratch board, then draw on a board of the height used.
    auto layout = [&](Board& b) {
        int y = 56;
        std::u16string heading = Ascii(std::string(look == Look::Modern ? "Modern" : "Classic") + " style, " +
                                       (large ? "large screens (480x640)" : "small screens (240x320)"));
        b.Text(RECT{12, 12, width, 48}, heading, 22, kLabel, DT_LEFT | DT_SINGLELINE, true);
        std::vector<const PictureSpec*> icons;
        for (Art a : kElementOrder) {
            const PictureSpec* p = art::PictureFor(a, look, large);
            if (IsListIcon(a)) {
                if (p) icons.push_back(p);
                continue;
            }
            y += DrawElementRow(b, elements, p, large, y, width);
        }
        // The list icons side by side, on a light and a dark strip.
        b.Text(RECT{12, y + 4, 230, y + 24}, u"list icons", 14, kLabel, DT_LEFT | DT_SINGLELINE, true);
        // The first icon's height serves for all of them, so the icons of one screen set are
        // expected to be equal squares. Without icons it is 0, and two narrow empty strips remain.
        int s = icons.empty() ? 0 : icons.front()->height, cell = std::max(s + 16, 64);
        for (int back = 0; back < 2; ++back) {
            int top = y + back * (s + 40);
            b.Fill(RECT{230, top, 230 + cell * static_cast<int>(icons.size()) + 8, top + s + 34}, back ? kDarkBack : kLightBack);
            for (size_t i = 0; i < icons.size(); ++i) {
                int cx = 234 + static_cast<int>(i) * cell;
                elements.Draw(b.dc(), icons[i], RECT{cx + (cell - s) / 2, top + 4, cx + (cell - s) / 2 + s, top + 4 + s});
                b.Text(RECT{cx, top + s + 8, cx + cell, top + s + 30}, Ascii(std::to_string(icons[i]->id)), 11,
                       back ? RGB(200, 200, 200) : kLabel, DT_CENTER | DT_SINGLELINE);
            }
        }
        // The height the board needs, counted from y alone and not from the board, so both passes
        // arrive at the same value.
        return y + 2 * (s + 40) + 20;
    };
    int height;
    {
        // The inner block closes the scratch board before the real one opens, as both use the same
        // screen. Its 4000 pixels do not limit the result.
        Board scratch(width, 4000, kPaper);
        height = layout(scratch);
    }
    Board b(width, height, kPaper);
    layout(b);
    b.Save(path);
}

// The banner's frames as the main menu stretches them to the screen's width.
bool DrawBannerSheet(const BannerFrames& banner, const std::string& path) {
    const int widths[] = {480, 240, 640};
    int columnWidth = 640 + 40, rowHeight = 0;
    // The height of a column entry: each width's scaled banner plus 30 pixels. A 480 by 100 banner
    // gives 100 + 50 + 133 + 90 = 373. The loop below must scale with the same formula.
    for (int sw : widths) rowHeight += banner.Height() * sw / banner.Width() + 30;
    // Rounded up so that an odd last frame gets its own row: 5 frames take 3 rows.
    int cols = 2, rows = (banner.Count() + cols - 1) / cols;
    Board b(cols * columnWidth + 20, rows * (rowHeight + 20) + 60, kPaper);
    b.Text(RECT{12, 12, 1200, 44}, u"Banner frames at 480, 240 and 640 pixels wide, as the program plays them (delay in milliseconds)", 20,
           kLabel, DT_LEFT | DT_SINGLELINE, true);
    for (int i = 0; i < banner.Count(); ++i) {
        int x0 = 20 + (i % cols) * columnWidth, y0 = 60 + (i / cols) * (rowHeight + 20);
        b.Text(RECT{x0, y0, x0 + 600, y0 + 18}, Ascii("frame " + std::to_string(i + 1) + ", " + std::to_string(banner.Delay(i))),
               13, kLabel, DT_LEFT | DT_SINGLELINE);
        int y = y0 + 20;
        for (int sw : widths) {
            int sh = banner.Height() * sw / banner.Width();
            banner.Draw(b.dc(), i, x0, y, sw, sh);
            y += sh + 30;
        }
    }
    return b.Save(path);
}

}  // namespace

}  // namespace sheet

// Exit codes: 2 for wrong arguments, 1 when the banner is unusable, a picture failed or the banner
// sheet was not saved, 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: qm_contact_sheets OUTPUT_FOLDER BANNER_FILE\n");
        return 2;
    }
    std::string folder = argv[1];
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    // Skin elements load by resource id, so the pictures must be registered before the first sheet
    // asks for one.
    RegisterPictureResources();
    sheet::Elements elements;
    sheet::BannerFrames banner;
    // One frame would be a still picture. The check also keeps frameless banners away from the
    // sheets, which draw the last frame and divide by the banner's width.
    if (!banner.Load(argv[2]) || banner.Count() < 2) {
        std::fprintf(stderr, "contact sheet: the banner %s is not an animated GIF\n", argv[2]);
        return 1;
    }
    // One Elements object serves all four combinations, so pictures are loaded once and failures
    // add up over the whole run.
    for (art::Look look : {art::Look::Modern, art::Look::Classic})
        for (bool large : {true, false}) {
            std::string suffix = std::string(look == art::Look::Modern ? "modern" : "classic") + (large ? "-large" : "-small");
            sheet::DrawElementSheet(elements, look, large, folder + "/elements-" + suffix + ".png");
            sheet::DrawScreens(elements, banner, look, large, folder + "/screens-" + suffix + ".png");
        }
    bool saved = sheet::DrawBannerSheet(banner, folder + "/banner.png");
    CoUninitialize();
    // Looked at after the last sheet, so one bad picture does not keep the remaining sheets from
    // being drawn.
    if (elements.Failures() || !saved) return 1;
    std::printf("contact sheets written to %s\n", folder.c_str());
    return 0;
}
