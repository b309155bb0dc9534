/*
 * Picks the painter family for a catalogue entry from its art value alone and hands the whole
 * entry on, so size, look and screen set are left to the painter.
 */
#include "art/Painters.h"

namespace art {

Image PaintPicture(const PictureSpec& spec) {
    switch (spec.art) {
    case Art::MessageBox:
    case Art::PreviewFrame:
    case Art::PopupMenu:
    case Art::PopupMenuHead:
    case Art::PopupBlueButton:
    case Art::PopupBlackButton:
    case Art::PopupGreenButton:
        return PaintFrame(spec);
    case Art::ToolbarIcons:
    case Art::ToolbarPressedIcons:
    case Art::PictureToolbarIcons:
    case Art::PictureToolbarPressedIcons:
        return PaintIconStrip(spec);
    case Art::FolderIcon:
    case Art::ParentFolderIcon:
    case Art::TxtIcon:
    case Art::UmdIcon:
    case Art::ChmIcon:
    case Art::HtmlIcon:
    case Art::ZipIcon:
    case Art::PdfIcon:
    case Art::PdbIcon:
    case Art::PictureIcon:
    case Art::Fb2Icon:
    case Art::EpubIcon:
    case Art::RarIcon:
    case Art::ThemeIcon:
    case Art::FontIcon:
    case Art::BookmarkIcon:
        return PaintFileIcon(spec);
    case Art::Welcome:
        return PaintWelcome(spec);
    // An art value without a case above, PageTint for one, goes to PaintControl, so a new frame or
    // icon needs its own case.
    default:
        return PaintControl(spec);
    }
}

}  // namespace art
