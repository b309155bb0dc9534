#pragma once
// A skin picture: where it comes from (a built-in "GIF" resource or a file, or one
// square of a toolbar icon strip), how it is drawn, and its picture, loaded on first use.

#include <string>

#include "graphics/ImageObject.h"

enum SkinDrawMode {
    kSkinDrawStretch = 0,
    kSkinDrawTile = 1,
    kSkinDrawNineGridTiled = 2,    // tiled edges and centre
    kSkinDrawNineGridFrame = 3,    // stretched edges, no centre
    kSkinDrawNineGridStretch = 4,  // stretched edges and centre
};

struct SkinElementDesc {
    int drawMode = kSkinDrawStretch;
    bool transparent = false;  // keeps its own transparency: drawn through the imaging codec
    RECT centre{0, 0, 0, 0};   // picture pixels
    int resourceId = 0;
    std::u16string path;
    int iconIndex = -1;

    bool IsIcon() const { return iconIndex >= 0; }
    bool IsEmpty() const { return resourceId == 0 && path.empty(); }
    bool HasImagePath() const { return resourceId == 0 && !path.empty(); }
};

class CSkinElement : public SkinElementDesc {
public:
    CSkinElement() = default;
    CSkinElement(int resourceId, bool transparent, int drawMode, int iconIndex, const RECT& centre);
    CSkinElement(const CSkinElement&) = delete;
    CSkinElement& operator=(const CSkinElement&) = delete;

    // Each sets the description and, when a picture is loaded, drops it so that the next
    // use loads anew. The centre is copied only when given.
    void SetResource(int resourceId, bool transparent, int drawMode, int iconIndex, const RECT* centre);
    void SetFile(const std::u16string& path, bool transparent, int drawMode, int iconIndex, const RECT* centre);
    void Assign(const SkinElementDesc& description);
    void SetIcon(CImageObject* strip, bool transparent, int index);

    bool IsLoaded() const;
    CImageObject* GetImage();
    // Opaque pictures are pre-rendered; transparent ones stay with the imaging codec.
    bool Load();
    void Unload();
    // False when not loaded (drawing never loads).
    bool Draw(HDC hdc, const RECT& destination);
    // The picture's size less the centre's (loading first when needed).
    void GetBorderSize(int& cx, int& cy);

    CImageObject image;
    CImageObject* strip = nullptr;

private:
    void Changed();
};
