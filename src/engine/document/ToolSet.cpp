/*
 * Routes pen events to the one current tool and owns the tools it is given. Both ways of filling
 * the set empty it first, so a tool passed in must not be one it already holds. A tool gets its
 * document before MakeCurrent activates it.
 */
#include "engine/document/ToolSet.h"

void CToolSet::AddTool(CTool* tool) {
    DeleteAll();
    if (!tool) return;
    tools_.push_back(tool);
    tool->SetDocument(document_);
    MakeCurrent(tool);
}

void CToolSet::SetTools(const std::vector<CTool*>& tools) {
    DeleteAll();
    for (CTool* tool : tools) {
        if (!tool) continue;
        tools_.push_back(tool);
        tool->SetDocument(document_);
    }
}

void CToolSet::DeleteAll() {
    // Nothing may reach a tool that is being deleted.
    current_ = nullptr;
    std::vector<CTool*> tools;
    tools.swap(tools_);
    for (CTool* tool : tools) delete tool;
}

void CToolSet::MakeCurrent(CTool* tool) {
    if (tool == current_) return;
    // The old tool abandons its stroke before the new one is activated. Making the current tool
    // current again does neither.
    if (current_) current_->Reset();
    current_ = tool;
    if (current_) current_->Activate();
}

void CToolSet::OnToolEvent(int a, int b, int c) {
    if (current_) current_->OnToolEvent(a, b, c);
}

void CToolSet::OnPenDown(UINT flags, int x, int y) {
    if (current_) current_->OnPenDown(flags, x, y);
}

void CToolSet::OnPenUp(UINT flags, int x, int y) {
    if (current_) current_->OnPenUp(flags, x, y);
}

void CToolSet::OnPenMove(UINT flags, int x, int y) {
    if (current_) current_->OnPenMove(flags, x, y);
}

void CToolSet::OnZoom(int kind) {
    if (current_) current_->OnZoom(kind);
}
