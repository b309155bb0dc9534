#pragma once
// The document of picture collections: a folder of pictures (a single picture opens as
// an entry of its folder), a CBZ archive or a UMD comic, read through one picture
// container book. It keeps the current picture and moves between pictures and files,
// zooms, fits and scrolls through its viewport, keeps the slide-show state and the
// bookmarks. Decoding, painting and the timer are the device's (CWinCEPictureDocument).
// A picture document's position is the index of its picture.

#include <vector>

#include "engine/document/PictureDocumentBase.h"
#include "engine/picture/PictureViewport.h"

class CPictureDocument : public CPictureDocumentBase {
public:
    explicit CPictureDocument(CReaderEngine* engine);
    ~CPictureDocument() override;

    double GetProgress() override;
    BOOL GoToProgress(double zoom) override;
    int GetPosition() override;
    BOOL GoToPosition(int position) override;
    std::u16string GetBookPath() override;
    std::u16string GetFilePath() override;
    BOOL IsOpen() override;
    BOOL Close() override;
    std::u16string GetFormatName() override;
    int GetKind() override { return kPictureDocument; }
    TocList* GetContents() override;
    const TocEntry* GetCurrentTocEntry() override;
    BOOL OpenNextEntry() override;
    BOOL OpenPrevEntry() override;
    BOOL GoToEntry(const WCHAR* path, const BookEntry* at) override;
    BOOL HasEntries() override;
    BOOL GetCurrentEntry(BookEntry& entry) override;
    std::vector<BookEntry>* GetBookmarks() override;
    std::vector<BookEntry>* GetChapters() override { return nullptr; }
    BOOL UsesSavedChapters() override { return 0; }
    // Pictures have no chapters: a list handed over is freed.
    void SetChapters(std::vector<BookEntry>* list) override;
    BOOL AddBookmark(const BookEntry& entry) override;
    BOOL PageUp() override;
    BOOL PageDown() override;
    void Paint(CDCRef& dc, const RECT& view, const RECT* dirty) override;
    int MeasureText(const WCHAR*, int) override { return 0; }
    CPagePainter* GetPainter() override;
    ToolbarList* GetToolbarItems() override;
    KeyMap* GetKeyMap() override;
    void StopAutoPlay() override;
    void StartAutoPlay() override;
    void StopAutoPlayIfRunning() override;
    BOOL IsAutoPlayStopped() override { return !slideShowOn_; }
    BOOL ExecuteCommand(int function, int argument) override;

    void OnViewRectChanged(int) override;
    void OnTextDirectionChanged(int) override;

    BOOL ZoomTo(double zoom) override;
    double GetZoom() override;
    BOOL ScrollBy(POINT drag) override;
    BOOL OffsetView(double dx, double dy) override;
    BOOL IsWholeVisible() override;
    void SetViewState(int state) override { viewState_ = state; }
    int GetViewState() override { return viewState_; }
    BOOL IsFolderSource() override;
    CPictureLayoutBook* GetSource() override { return source_; }
    BOOL AttachSource(CPictureLayoutBook* book, int position) override;

    // The previous or next picture with its transition; nothing at either end.
    void ShowPreviousPicture();
    void ShowNextPicture();
    // The fit command: the viewport's next fit mode.
    void CycleFitMode();
    void ToggleSlideShow();
    PictureViewport* GetViewport() { return &viewport_; }

protected:
    // The view changed: repaint it and tell the status line about the new zoom.
    void ViewChanged();

    PictureViewport viewport_;

private:
    void ZoomByStep(double step);
    void ShowNeighbourPicture(bool next);

    CPagePainter* painter_ = nullptr;        // owned
    CPictureLayoutBook* source_ = nullptr;   // owned
    int viewState_ = 2;
    std::vector<BookEntry>* bookmarks_ = nullptr;  // owned
    bool slideShowOn_ = false;
};
