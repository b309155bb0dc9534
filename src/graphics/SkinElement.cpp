/*
 * Keeps one skin picture as a description plus a picture that is read when asked for. SetResource,
 * SetFile and Assign store the description and drop a loaded picture through Changed; Load then
 * reads the file or resource, and Draw picks the drawing call by drawMode. An element with an
 * iconIndex of 0 or more draws from a borrowed strip instead of its own image, so Load and Unload
 * leave that strip alone.
 */
#include "graphics/SkinElement.h"

#include "platform/win/Module.h"

CSkinElement::CSkinElement(int id, bool isTransparent, int mode, int index, const RECT& rect) {
    resourceId = id;
    transparent = isTransparent;
    drawMode = mode;
    iconIndex = index;
    centre = rect;
}

void CSkinElement::Changed() {
    // IsLoaded judges by the iconIndex just stored, so the setters fill in the description before
    // they call Changed.
    if (!IsLoaded()) return;
    image.Release();
    strip = nullptr;
}

void CSkinElement::SetResource(int id, bool isTransparent, int mode, int index, const RECT* rect) {
    resourceId = id;
    path.clear();
    transparent = isTransparent;
    drawMode = mode;
    iconIndex = index;
    if (rect) centre = *rect;
    Changed();
}

void CSkinElement::SetFile(const std::u16string& file, bool isTransparent, int mode, int index, const RECT* rect) {
    resourceId = 0;
    path = file;
    transparent = isTransparent;
    drawMode = mode;
    iconIndex = index;
    if (rect) centre = *rect;
    Changed();
}

void CSkinElement::Assign(const SkinElementDesc& description) {
    static_cast<SkinElementDesc&>(*this) = description;
    Changed();
}

void CSkinElement::SetIcon(CImageObject* iconStrip, bool isTransparent, int index) {
    resourceId = 0;
    drawMode = kSkinDrawStretch;
    transparent = isTransparent;
    iconIndex = index;
    // Only the pointer is kept, so the strip has to outlive its use here.
    strip = iconStrip;
}

bool CSkinElement::IsLoaded() const {
    if (IsIcon()) return strip && strip->HasPicture();
    return image.HasPicture();
}

CImageObject* CSkinElement::GetImage() { return IsIcon() ? strip : &image; }

bool CSkinElement::Load() {
    if (!IsLoaded() && !IsIcon()) {
        if (HasImagePath()) image.LoadFile(path, transparent, true);
        else image.LoadResource(GetModuleHandleW(nullptr), resourceId, transparent, true);
    }
    return IsLoaded();
}

void CSkinElement::Unload() {
    if (IsLoaded() && !IsIcon()) image.Release();
}

bool CSkinElement::Draw(HDC hdc, const RECT& destination) {
    if (!IsLoaded()) return false;
    CImageObject* picture = GetImage();
    switch (drawMode) {
    case kSkinDrawStretch:
        if (IsIcon()) {
            // The squares are as wide as the strip is high: in a strip 32 high, index 2 covers x
            // from 64 to 96.
            int h = picture->height;
            return picture->Draw(hdc, RECT{iconIndex * h, 0, (iconIndex + 1) * h, h}, destination, true);
        }
        return picture->DrawWhole(hdc, destination, true);
    case kSkinDrawTile: picture->DrawTiled(hdc, destination); return true;
    case kSkinDrawNineGridTiled: return picture->DrawNineGrid(hdc, destination, centre, true, false, nullptr);
    case kSkinDrawNineGridFrame: return picture->DrawNineGrid(hdc, destination, centre, false, true, nullptr);
    case kSkinDrawNineGridStretch: return picture->DrawNineGrid(hdc, destination, centre, true, true, nullptr);
    default: return false;
    }
}

void CSkinElement::GetBorderSize(int& cx, int& cy) {
    Load();
    CImageObject* picture = GetImage();
    int w = picture ? picture->width : 0, h = picture ? picture->height : 0;
    // A picture 30 wide with a centre from 10 to 20 gives cx = 20, both side borders together.
    cx = w - (centre.right - centre.left);
    cy = h - (centre.bottom - centre.top);
}
