/*
 * Draws one card into a DC and picks its source on each call. When a custom sheet is loaded for
 * the size and its options name the card's code, the card is stretched from that sheet's cell
 * through the shared mask. Every other code, and every size outside the four, goes to the
 * card-face library. Sheets and their options sit in parallel arrays indexed by SlotOf;
 * AddCustomSheet replaces them as a pair and the destructor frees the sheets. CardFaceCode turns a
 * card kind into the code ShowCard takes.
 */
#include "table/cards/CardPainter.h"

#include <algorithm>

namespace {

// Sheets and options are kept by the size's bit number: 1, 2, 4, 8 -> 0..3.
int SlotOf(WORD size) {
    switch (size) {
    case kCardSize54x72:
        return 0;
    case kCardSize42x56:
        return 1;
    case kCardSize27x38:
        return 2;
    case kCardSize71x96:
        return 3;
    default:
        return -1;
    }
}

} // namespace

WORD CardFaceCode(int kind) {
    // The two jokers, kinds 52 and 53, are answered before the rank arithmetic.
    if (kind == 52)
        return kCodeSmallJoker;
    if (kind == 53)
        return kCodeBigJoker;
    if (kind < 0 || kind > 53)
        return 0;
    static const WORD suitCodes[4] = {3, 4, 2, 1};
    // Ranks 0..12 become values 3..15 and the top two wrap: kind 11 gives 14 - 13 = 1, kind 12
    // gives 2.
    int value = kind % 13 + 3;
    if (value > 13)
        value -= 13;
    return WORD(suitCodes[kind / 13] * 16 + value);
}

CCardPainter::~CCardPainter() {
    for (CKNBitmap*& sheet : m_pSheets) {
        delete sheet;
        sheet = nullptr;
    }
}

int CCardPainter::Initialization(WORD value) {
    return m_cards.Initialization(value);
}

BOOL CCardPainter::AddCustomSheet(WORD size, UINT id, WORD options) {
    const int slot = SlotOf(size);
    if (slot < 0)
        return FALSE;
    auto* sheet = new CKNBitmap;
    // A load failure frees only the new bitmap; the old sheet and options stay.
    if (!sheet->LoadBitmap(id)) {
        delete sheet;
        return FALSE;
    }
    delete m_pSheets[slot];
    m_pSheets[slot] = sheet;
    m_options[slot] = options;
    return TRUE;
}

bool CCardPainter::DrawsFromSheet(WORD code, int slot) const {
    if (slot < 0 || !m_pSheets[slot] || !m_options[slot])
        return false;
    const WORD options = m_options[slot];
    return (code == kCodeBigJoker && (options & kSheetBigJoker)) ||
           (code == kCodeSmallJoker && (options & kSheetSmallJoker)) ||
           (code == kCodeBack && (options & kSheetBack));
}

int CCardPainter::ShowCard(CDC* dc, WORD code, WORD x, WORD y, WORD w, WORD h, WORD size, WORD srcW,
                           WORD srcH) {
    const int slot = SlotOf(size);
    if (!DrawsFromSheet(code, slot))
        return m_cards.ShowCard(dc, code, x, y, w, h, size, srcW, srcH);
    if (!dc || !dc->GetSafeHdc())
        return Cards::kNoDc;
    SIZE cell{0, 0};
    Cards::SizeOf(size, cell);
    // A zero width or height means the cell's own size.
    w = w ? w : WORD(cell.cx);
    h = h ? h : WORD(cell.cy);
    // A source part beyond the cell would take its neighbour's pixels.
    const SIZE source{srcW ? std::min<LONG>(srcW, cell.cx) : cell.cx,
                      srcH ? std::min<LONG>(srcH, cell.cy) : cell.cy};
    POINT origin{0, 0};
    if (code == kCodeSmallJoker)
        origin = POINT{0, cell.cy};
    else if (code == kCodeBack)
        origin = POINT{cell.cx, 0};
    const POINT mask{cell.cx, cell.cy};
    // The box is inclusive: x = 10 and w = 54 give right = 63.
    const RECT box{x, y, x + w - 1, y + h - 1};
    m_pSheets[slot]->Draw(dc, &box, BD_STRETCH | BD_MASK, &origin, &mask, &source);
    return 1;
}
