// The table's words: the floating notices (TableNotices.h) and the line of
// my open question below my played cards.

#include "services/ProgramLog.h"
#include "sprite/GameLayout.h"
#include "sprite/TextImage.h"
#include "table/cards/SeatMarkPlaces.h"
#include "table/common/GameWndActionRules.h"
#include "table/window/GameWnd.h"
#include "table/window/TablePicture.h"

namespace {

// Between my played cards and the question's words below them.
constexpr int kQuestionGap = 4;
// The anchor of the client area's centre, where the centre picture stands.
constexpr int kCentreAnchor = 4;

} // namespace

void CGameWnd::ShowNotice(LPCSTR text) {
    m_notices.Say(text, -1);
}

void CGameWnd::ShowPhaseNotice(LPCSTR text) {
    m_notices.Say(text, m_board.GetGameState());
}

void CGameWnd::EndNotices() {
    m_notices.EndAll();
}

void CGameWnd::ShowQuestionLine(LPCSTR text) {
    if (POSITION old = FindSpritePos(kQuestionLineSprite))
        RemoveSprite(old);
    if (text == nullptr || text[0] == '\0' || m_fields.pLayout == nullptr)
        return;
    const CGameLayout& layout = *m_fields.pLayout;
    auto* picture = new CTextImage;
    if (!picture->SetText(text, layout.m_strTextSpriteFont, layout.m_nTextSpriteSize,
                          layout.m_clrTextSprite)) {
        delete picture;
        WriteLog("The table could not write the question \"%s\"", text);
        return;
    }
    // In the notices' words, centred just below my played cards: clear of
    // the notices above them and of my buttons and my texts over them.
    const SIZE size = picture->GetSize(nullptr);
    const CSpritePos mine = m_fields.OutCardPoint(0);
    CSpritePos at = InsideTable(PosAt(-size.cx / 2, mine.y + kQuestionGap, mine.anchor), size);
    // Words laid over the centre picture's own words read as neither: a
    // line that would cross it stands just below it, on the picture's own
    // anchor so that a resize keeps them apart.
    CRect client;
    GetClientRect(&client);
    const CRect centre = CentrePictureRect(layout, client.Width(), client.Height());
    const POINT top = ResolvePos(at);
    const CRect words(top.x, top.y, top.x + size.cx, top.y + size.cy);
    if (!(words & centre).IsRectEmpty()) {
        const int below = centre.bottom - ResolvePos(PosAt(0, 0, kCentreAnchor)).y;
        at = InsideTable(PosAt(-size.cx / 2, below + kQuestionGap, kCentreAnchor), size);
    }
    auto* line = new CFixedLine;
    line->Init(at.x, at.y, at.anchor, at.x, at.y, at.anchor, 1, -1, 255, 255);
    const POSITION image = GetImageList().Add(picture);
    POSITION pos =
        AddSprite(image, line, kQuestionLineSprite, CTableNotices::kLayer, 0, 0, "question", FALSE);
    if (pos == nullptr)
        GetImageList().Release(image); // no sprite holds it: it goes
    if (pos == nullptr || !PlaySprite(pos, FALSE, 0, CTableNotices::kLayer, 0, FALSE))
        WriteLog("The table could not show the question \"%s\"", text);
}
