#pragma once
// The commands the bookmarks and chapters pages share (with ListPageCommand): rows,
// buttons and pop-up rows post them to their page.

enum PageCommand {
    kCmdAdd = 1033,
    kCmdDelete = 1034,
    kCmdLoad = 1035,
    kCmdClear = 1037,
    kCmdOperations = 1039,  // the "操 作" button of the chapters page
    kCmdCurrentRow = 22812,
};
