#pragma once
// What the pen tools of both families do alike when a tap or a swipe asks for a reader
// function: the page turns only with a book open, navigation and full screen in any case.

class CReaderEngine;

// Runs a reader function through the engine when a book is open.
void RunBookFunction(CReaderEngine* engine, int function);
// Runs a reader function through the engine.
void RunFunction(CReaderEngine* engine, int function);
// Full screen on when off, off when on.
void ToggleEngineFullScreen(CReaderEngine* engine);
