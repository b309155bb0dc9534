#pragma once
// How the engine tells the reader core and the documents what changed. Every
// notification but the open failure carries 0, which no listener reads; a listener
// overrides only what it reacts to.

#include <string>

class CReaderEngine;

// A path that opened neither as text nor as pictures.
struct OpenFailure {
    CReaderEngine* engine = nullptr;
    int reserved = 0;
    std::u16string path;
};

class CEngineListener {
public:
    virtual ~CEngineListener() = default;
    virtual void OnAutoPlayChanged(int) {}
    virtual void OnFullScreenChanged(int) {}
    virtual void OnTextDirectionChanged(int) {}
    virtual void OnDocumentChanged(int) {}
    virtual void OnToolbarChanged(int) {}
    virtual void OnOpenFailed(const OpenFailure*) {}
    virtual void OnStatusChanged(int) {}
    virtual void OnBackgroundChanged(int) {}
    virtual void OnViewRectChanged(int) {}
    virtual void OnSettingsChanged(int) {}
};
