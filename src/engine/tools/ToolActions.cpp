/*
 * Runs engine commands for the pen tools and does nothing without an engine, so callers can pass
 * on their engine pointer unchecked.
 */
#include "engine/tools/ToolActions.h"

#include "engine/ReaderEngine.h"

void RunBookFunction(CReaderEngine* engine, int function) {
    if (engine && engine->HasDocument()) engine->ExecuteCommand(function);
}

void RunFunction(CReaderEngine* engine, int function) {
    if (engine) engine->ExecuteCommand(function);
}

void ToggleEngineFullScreen(CReaderEngine* engine) {
    if (engine) engine->SetFullScreen(!engine->GetSettings().viewLayout.fullScreen);
}
