#pragma once
// The commands the pages share: rows and buttons post them to their page.

enum PageCommand {
    kCmdAdd = 1033,
    kCmdDelete = 1034,
    kCmdLoad = 1035,
    kCmdClear = 1037,
    kCmdOperations = 1039,  // the "操 作" button of the chapters page
    kCmdRowActivated = 2000,
    kCmdFirstRow = 22809,
    kCmdCurrentRow = 22812,
    kCmdLastRow = 22813,
};
