#pragma once
// A picture of the book's text in a frame centred over the reading view: Left shows it
// turned a quarter turn, Right upright again, Enter or a tap closes the preview.

#include <memory>

#include "controls/BaseDialog.h"
#include "controls/FrameBorders.h"
#include "graphics/ImageObject.h"
#include "graphics/MemoryDC.h"

struct ImageLink;

class CImagePreviewWnd : public CBaseDialog {
    DECLARE_DYNAMIC(CImagePreviewWnd)

public:
    explicit CImagePreviewWnd(CWnd* parent);
    ~CImagePreviewWnd() override;

    // The picture (not owned; its display size is set at each layout) and its place on
    // the page, whose size bounds the picture shown.
    void SetPicture(ImageLink* picture, const RECT& place);

    BOOL OnInitDialog() override;
    // Every key is the preview's while it is open: it acts on release.
    bool OnKeyUpHook(UINT vk) override;
    bool OnKeyDownHook(UINT) override { return true; }
    void PlayLeaveEffect() override {}
    HBITMAP CreateSnapshot() override;
    // Lays the window out anew and moves it there, without repaint.
    void Relayout() override;
    void DrawWindow(HDC dc);
    // Nothing when already shown that way; else the window is laid out and drawn anew.
    void ShowRotated(bool rotated);

    bool IsShowingRotated() const { return showRotated; }
    const RECT& GetWindowPlace() const { return windowRect; }
    const RECT& GetPictureRect() const { return pictureRect; }
    const CImageObject& GetPicture() const { return picture; }
    const CImageObject& GetRotatedPicture() const { return rotated; }

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

    // The frame picture's borders around the centre it is assumed to have.
    FrameBorders GetFrameBorders() const;
    // Decodes the picture and turns a copy of it, once; a failed turn is told.
    void MakePictures();
    // windowRect, frameRect and pictureRect for the picture shown now.
    void ComputeLayout();

    ImageLink* link = nullptr;
    RECT area{0, 0, 0, 0};
    RECT windowRect{0, 0, 0, 0};
    RECT frameRect{0, 0, 0, 0};
    RECT pictureRect{0, 0, 0, 0};
    RECT frameCentre{12, 11, 191, 189};
    // The picture's bytes, held while the decoded picture may read them.
    std::shared_ptr<BYTE[]> bytes;
    CImageObject picture;
    CImageObject rotated;
    bool showRotated = false;
    bool picturesMade = false;
    CMemoryDC cache;
};
