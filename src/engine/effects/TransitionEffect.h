#pragma once
// The transition effects: each wraps one kind of change of the reading view. It takes a
// picture of the screen before the change, carries the change out, picks the transition
// the reading settings give for it, paints the new state off-screen and plays the
// transition from one to the other. The engine makes one on its stack for each page
// command; the animation page previews a transition through a plain one.

#include "graphics/FXRecord.h"
#include "platform/gdi/WinGdi.h"

class CReaderEngine;

class CTransitionEffect {
public:
    virtual ~CTransitionEffect() = default;
    // Carries out the change, if the effect has one, and chooses its transition.
    virtual void SelectFX(CReaderEngine* engine) = 0;
    // Plays from the old picture to the new one over the area (null: the view).
    virtual void Play(CReaderEngine* engine, HWND window, HDC target, HBITMAP oldPicture, HBITMAP newPicture,
                      const RECT* area) = 0;
    // The change with a plain repaint.
    virtual void SelectAndRedraw(CReaderEngine* engine);
    virtual void PlayPageSound();

    // A change inside the reading view: the view before, the change, the view after.
    void CaptureAndPlay(HWND window, CReaderEngine* engine);
    // Full screen switched on or off, where the bars around the view change too: out of
    // full screen the whole screen plays to the caller's picture of the new screen,
    // which stays the caller's.
    void CaptureScreenAndPlay(HWND window, CReaderEngine* engine, HBITMAP newPicture);
    // Plays the given record between two given pictures.
    void PlayFX(CReaderEngine* engine, HWND window, HDC target, HBITMAP oldPicture, HBITMAP newPicture,
                const FXRecord& fx, const RECT* area);

    FXRecord fx;  // the transition chosen for this change
};

// No change of its own and no transition; the one Play every effect uses.
class CNoEffect : public CTransitionEffect {
public:
    CNoEffect();
    void SelectFX(CReaderEngine* engine) override;
    void Play(CReaderEngine* engine, HWND window, HDC target, HBITMAP oldPicture, HBITMAP newPicture,
              const RECT* area) override;
};

// The next page, with the page sound when it is on.
class CNextPageEffect : public CNoEffect {
public:
    void SelectFX(CReaderEngine* engine) override;
};

// The previous page, with the page sound when it is on.
class CPrevPageEffect : public CNoEffect {
public:
    void SelectFX(CReaderEngine* engine) override;
};

// Full screen switched (the switch itself is the caller's).
class CFullScreenEffect : public CNoEffect {
public:
    void SelectFX(CReaderEngine* engine) override;
};

// Another book or file opened.
class CFileChangedEffect : public CNoEffect {
public:
    void SelectFX(CReaderEngine* engine) override;
};

// The slide show's next picture.
class CSlidePlayEffect : public CNoEffect {
public:
    void SelectFX(CReaderEngine* engine) override;
};
