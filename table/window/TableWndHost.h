#pragma once

// What the table's marks, panes and information ask of the table window
// besides the sprites they show on it (their hosts: MarkHost.h, PaneHost.h,
// InfoHost.h), and what the sound plug-in reports back (its event sink): a
// small object the window owns and gives them, which keeps the room on the
// table (what a mark, a pane or a text keeps clear of, and the pictures that
// step aside when something they would hide comes up under them) and
// forwards the rest to the window.

#include "outside/KNSoundObject.h"
#include "platform/Geometry.h"
#include "sprite/SpriteInfo.h"
#include "sprite/SpritePos.h"
#include "table/panes/InfoHost.h"
#include "table/panes/MarkHost.h"
#include "table/panes/PaneHost.h"

#include <vector>

class CGameWnd;

class CTableWndHost : public CMarkHost, public CPaneHost, public CInfoHost, public CEventSink {
public:
    explicit CTableWndHost(CGameWnd& wnd) : m_wnd(wnd) {}
    CTableWndHost(const CTableWndHost&) = delete;
    CTableWndHost& operator=(const CTableWndHost&) = delete;

    // ---- room on the table (GameWndRoom.cpp) ----
    CSpritePos ClearPlace(const CSpritePos& at, SIZE size, int spriteId,
                          TableRoomFor what) override;
    // The marks, panes and texts that stand over something that came up
    // after them step aside.
    void SettleTablePictures() override;

    // ---- forwarded to the window and its marks ----
    int MyPlayTop() override;
    void ClearPlayMarks() override;
    void ShowResultBanner(LPCSTR name, int spriteId, int paneTop) override;
    CRect PlateRect(int view) const override;
    CRect MyHandRect() override;
    void ShowNotice(LPCSTR text) override;
    void PlayGameSound(LPCSTR file) override;
    void PlayLevelUp(int seat) override;

    // ---- what the sound plug-in reports back: a seat's words, or its peer
    // data for the other seats ----
    int OnSinkEvent(int type, int value, void* data, int size) override;

private:
    struct TakenPlace {
        int spriteId; // -1 for a place kept whatever stands there
        CRect rect;
        // A taken seat's plate (its face, or with nameLines the lines of its
        // names below): the view it stands at, -1 for anything else.
        int plateView = -1;
        bool nameLines = false;
    };
    // What a mark or a text keeps clear of, as the table shows it now: the
    // cards where they come to rest, the marks, the panes, the buttons, the
    // taken seats' plates and names and, for a text, the other texts and
    // the notices' way.
    std::vector<TakenPlace> TakenPlaces(TableRoomFor what);
    // The rectangle of the sprite's picture at the point.
    CRect StandingRect(SPRITEINFO* s, const CSpritePos& at);

    CGameWnd& m_wnd;
};
