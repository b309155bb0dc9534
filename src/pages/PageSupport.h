#pragma once
// Small helpers of the pages that act on the open book and on the rows of a list.

#include <cstddef>

#include "controls/ListBoxItem.h"
#include "engine/ReaderEngine.h"
#include "engine/document/BookDocument.h"

// The engine's open document: null without an engine or a book.
inline CBookDocument* OpenDocumentOf(CReaderEngine* engine) {
    return engine && engine->HasDocument() ? engine->GetDocument() : nullptr;
}

// The list's selected row when it names one of count records (and a row), else -1.
inline int SelectedRecord(const CListBoxItem& list, size_t count) {
    int row = list.GetSelection();
    return row >= 0 && size_t(row) < count && row < list.GetCount() ? row : -1;
}
