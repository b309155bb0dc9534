/*
 * Tables two-byte BIG5 codes as UTF-16 on the first call and returns the same array afterwards.
 * Cells run by lead byte, then trail byte, and hold 0xFFFD where no single unit results.
 */
#include <iconv.h>
#include <vector>

#include "books/TextCodec.h"

namespace {

// The standard BIG5 mapping, as the C library's converter holds it, tabled once.
std::vector<uint16_t> BuildBig5Table() {
    std::vector<uint16_t> table(size_t(kBig5Leads) * kBig5CellsPerLead, 0xFFFD);
    iconv_t cd = iconv_open("UTF-16LE", "BIG5");
    if (cd == reinterpret_cast<iconv_t>(-1)) return table;
    for (int lead = 0xA1; lead <= 0xF9; ++lead) {
        for (int cell = 0; cell < kBig5CellsPerLead; ++cell) {
            // Trail bytes have a gap: cell 62 gives 0x7E and cell 63 gives 0xA1.
            int trail = cell < 63 ? 0x40 + cell : 0xA1 + cell - 63;
            char in[2] = {char(lead), char(trail)};
            char16_t out[2];
            char* ip = in;
            char* op = reinterpret_cast<char*>(out);
            size_t inLeft = 2, outLeft = sizeof out;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            // Two of the four output bytes left means exactly one UTF-16 unit; longer results stay
            // 0xFFFD.
            if (iconv(cd, &ip, &inLeft, &op, &outLeft) != size_t(-1) && inLeft == 0 && outLeft == 2)
                table[size_t(lead - 0xA1) * kBig5CellsPerLead + size_t(cell)] = out[0];
        }
    }
    iconv_close(cd);
    return table;
}

}  // namespace

const uint16_t* Big5Table() {
    static const std::vector<uint16_t> table = BuildBig5Table();
    return table.data();
}
