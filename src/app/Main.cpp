#include <malloc.h>

#include "platform/afx/WinApp.h"

int main(int argc, char** argv) {
    // Every page turn and transition draws into screen-sized surfaces made and freed on
    // the spot; the allocator keeps what was freed for the next one instead of handing
    // it back to the system, so that the pages are not faulted in again every time.
    mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    return AfxWinMain(argc, argv);
}
