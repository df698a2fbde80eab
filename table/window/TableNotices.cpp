#include "table/window/TableNotices.h"

#include "game/GameLogic.h"
#include "services/ProgramLog.h"
#include "sprite/GameLayout.h"
#include "sprite/SpriteWnd.h"
#include "sprite/TextImage.h"
#include "table/common/TableWndFields.h"

namespace {

// How often waiting notices look for room, and how many may wait.
constexpr UINT kNoticeWaitMs = 100;
constexpr size_t kMostNoticesWaiting = 16;

} // namespace

int CTableNotices::NextId() {
    // Notices have their own block of ids, apart from every other sprite's.
    for (int tries = 0; tries <= kLastNoticeId - kFirstNoticeId; ++tries) {
        const int id = m_nNextId;
        m_nNextId = id == kLastNoticeId ? kFirstNoticeId : id + 1;
        if (m_wnd.FindSpritePos(id) == nullptr)
            return id;
    }
    return -1;
}

void CTableNotices::Say(LPCSTR text, int phase) {
    if (text == nullptr || text[0] == '\0' || m_fields.pLayout == nullptr)
        return;
    // The texts of the notices still up.
    for (auto it = m_up.begin(); it != m_up.end();)
        it = m_wnd.FindSpritePos(it->first) == nullptr ? m_up.erase(it) : std::next(it);
    // A line up or waiting is not said again; said for a phase, it belongs
    // to that phase from now on.
    Notice* said = nullptr;
    for (Notice& waiting : m_waiting)
        if (waiting.text == text)
            said = &waiting;
    for (auto& [id, up] : m_up)
        if (up.text == text)
            said = &up;
    if (said != nullptr) {
        if (phase != -1)
            said->phase = phase;
        return;
    }
    if (m_waiting.size() >= kMostNoticesWaiting) {
        WriteLog("The table has too many notices waiting to show \"%s\"", text);
        return;
    }
    m_waiting.push_back(Notice{text, phase});
    ShowWaiting();
}

void CTableNotices::EndPhase() {
    const int state = m_board.GetGameState();
    EndWhere([state](const Notice& notice) { return notice.phase != -1 && notice.phase != state; });
}

void CTableNotices::EndAll() {
    EndWhere([](const Notice&) { return true; });
    m_nLastId = -1;
}

void CTableNotices::EndWhere(const std::function<bool(const Notice&)>& ended) {
    std::erase_if(m_waiting, ended);
    for (auto it = m_up.begin(); it != m_up.end();) {
        if (!ended(it->second)) {
            ++it;
            continue;
        }
        if (POSITION pos = m_wnd.FindSpritePos(it->first))
            m_wnd.RemoveSprite(pos);
        if (it->first == m_nLastId)
            m_nLastId = -1;
        it = m_up.erase(it);
    }
    // What still waits may have room now; with nothing waiting the timer stops.
    ShowWaiting();
}

void CTableNotices::ShowWaiting() {
    while (!m_waiting.empty() && Start(m_waiting.front()))
        m_waiting.pop_front();
    if (m_waiting.empty())
        m_wnd.KillTimer(kNoticeWaitTimer);
    else
        m_wnd.SetTimer(kNoticeWaitTimer, kNoticeWaitMs, nullptr);
}

BOOL CTableNotices::Start(const Notice& notice) {
    const CString& text = notice.text;
    const CGameLayout& layout = *m_fields.pLayout;
    auto* picture = new CTextImage;
    if (!picture->SetText(text, layout.m_strTextSpriteFont, layout.m_nTextSpriteSize,
                          layout.m_clrTextSprite)) {
        delete picture;
        WriteLog("The table could not write the notice \"%s\"", LPCSTR(text));
        return TRUE;
    }
    const SIZE size = picture->GetSize(nullptr);
    CSpritePos begin = layout.m_posTextBegin;
    CSpritePos end = layout.m_posTextEnd;
    begin.x -= size.cx / 2;
    end.x -= size.cx / 2;
    if (POSITION last = m_nLastId != -1 ? m_wnd.FindSpritePos(m_nLastId) : nullptr) {
        // Still up and less than two of the new one's heights above its start: it waits.
        if (ResolvePos(begin).y < m_wnd.GetSpriteRect(last).top + 2 * size.cy) {
            delete picture;
            return FALSE;
        }
    }
    const int id = NextId();
    if (id == -1) {
        delete picture;
        WriteLog("The table has too many notices up to show \"%s\"", LPCSTR(text));
        return TRUE;
    }
    auto* line = new CStraightLine;
    line->Init(begin.x, begin.y, begin.anchor, end.x, end.y, end.anchor, layout.m_nTextSpriteDelay,
               0, 255, 155);
    POSITION pos =
        m_wnd.AddSprite(m_wnd.GetImageList().Add(picture), line, id, kLayer, 1, 0, "notice", TRUE);
    // Gone from the top, the last notice lets the waiting ones show.
    const auto risen = [this, id] {
        if (id == m_nLastId) {
            m_nLastId = -1;
            ShowWaiting();
        }
    };
    if (pos == nullptr ||
        !m_wnd.PlaySprite(pos, TRUE, kNoticeEnd, kLayer, 1, TRUE, CCompletion(risen, "a notice"))) {
        if (pos != nullptr)
            m_wnd.RemoveSprite(pos);
        WriteLog("The table could not show the notice \"%s\"", LPCSTR(text));
        return TRUE;
    }
    m_nLastId = id;
    m_up[id] = notice;
    return TRUE;
}
