#pragma once
// The pen tools of a document. The set owns its tools; pen events go to the current
// one, and with none current they are dropped.

#include <vector>

#include "engine/document/Tool.h"

class CToolSet {
public:
    explicit CToolSet(CBookDocument* document) : document_(document) {}
    ~CToolSet() { DeleteAll(); }
    CToolSet(const CToolSet&) = delete;
    CToolSet& operator=(const CToolSet&) = delete;

    // The set then holds only this tool, and it is current.
    void AddTool(CTool* tool);
    // The set holds these tools, none of them current.
    void SetTools(const std::vector<CTool*>& tools);
    void DeleteAll();

    CTool* GetCurrentTool() const { return current_; }
    const std::vector<CTool*>& GetTools() const { return tools_; }

    void OnToolEvent(int a, int b, int c);
    void OnPenDown(UINT flags, int x, int y);
    void OnPenUp(UINT flags, int x, int y);
    void OnPenMove(UINT flags, int x, int y);
    void OnZoom(int kind);

private:
    void MakeCurrent(CTool* tool);

    std::vector<CTool*> tools_;  // owned
    CTool* current_ = nullptr;   // one of tools_, or null
    CBookDocument* document_;
};
