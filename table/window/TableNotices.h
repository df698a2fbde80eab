#pragma once

// The table's floating notices: lines of text that rise from the layout's
// start point towards its end point and fade, sprites of the table window
// in their own block of ids. A line already up or waiting is not said
// again, and a line that would start within two of its heights of the one
// before waits until that one has risen clear, so that notices never cover
// each other nor leave their place between the played cards. A line said
// for a game state goes when the table leaves that state.

#include "platform/CString.h"
#include "table/common/GameWndIds.h"

#include <deque>
#include <functional>
#include <map>

class CGameLogic;
class CSpriteWnd;
struct CTableWndFields;

class CTableNotices {
public:
    // The layer of the notices, which my question's line shares.
    enum { kLayer = 600 };
    CTableNotices(const CGameLogic& board, CSpriteWnd& wnd, const CTableWndFields& fields)
        : m_board(board), m_wnd(wnd), m_fields(fields) {}
    CTableNotices(const CTableNotices&) = delete;
    CTableNotices& operator=(const CTableNotices&) = delete;

    // A notice said, for the game state `phase` (-1: for none, it rises its
    // whole way).
    void Say(LPCSTR text, int phase);
    // The notices of a phase the table has left go, up or waiting.
    void EndPhase();
    // Every notice goes, up or waiting.
    void EndAll();
    // Starts the waiting notices that have room; the window's wait timer
    // (kNoticeWaitTimer) runs while some have none yet.
    void ShowWaiting();

private:
    struct Notice {
        CString text;
        int phase = -1;
    };
    // -1 when every notice id is in use.
    int NextId();
    // FALSE when the notice must wait for the one before to rise.
    BOOL Start(const Notice& notice);
    // The notices, up or waiting, that `ended` picks go; the waiting ones
    // then look for room.
    void EndWhere(const std::function<bool(const Notice&)>& ended);

    const CGameLogic& m_board;
    CSpriteWnd& m_wnd;
    const CTableWndFields& m_fields;
    // The last notice's sprite id (-1 none) and the next id to give.
    int m_nLastId = -1;
    int m_nNextId = kFirstNoticeId;
    // The notices waiting for room, and the texts of those up by sprite id.
    std::deque<Notice> m_waiting;
    std::map<int, Notice> m_up;
};
