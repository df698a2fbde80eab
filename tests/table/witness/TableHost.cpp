// The table host's side of the witness: the records and frames the host
// sends my client, each record with the referee's truth as it left; what my
// client sends, forwarded to the host as the socket would; a table opened
// with its window, closed, and come back to after my connection broke.

#include "tests/table/witness/PersonWitness.h"

namespace table_test::witness {

void PersonWitness::SetUp() {
    DisplayTest::SetUp();
    setenv("PELLOR_CONFIG_DIR", config.Path().c_str(), 1);
    SetTableAppLink(&app);
    ASSERT_TRUE(layout.LoadFrom(kLayoutFile.c_str()));
    ASSERT_TRUE(parent.CreateTop(&parentLog, 1024 + kChatPaneWidth, 768));
    parent.ShowWindow(SW_SHOW);
    app.mainHwnd = parent.m_hWnd;
}
void PersonWitness::TearDown() {
    CloseTable();
    parent.DestroyWindow();
    platform_test::PumpPending();
    SetTableAppLink(nullptr);
    unsetenv("PELLOR_CONFIG_DIR");
    DisplayTest::TearDown();
}
void PersonWitness::SendRecord(int clientId, const void* record, int length) {
    if (clientId != kClientId || length < 8)
        return;
    const BYTE* bytes = static_cast<const BYTE*>(record);
    inbox.push_back({std::vector<BYTE>(bytes, bytes + length), TruthNow(bytes, length), {}});
}
// The frames the client library turns into calls of the client: a seat
// left, a player's connection broke or came back.
void PersonWitness::SendFrame(int clientId, DWORD type, const std::vector<BYTE>& payload, DWORD) {
    if (clientId != kClientId)
        return;
    if (type == tablehost::kFrameTableDissolved) {
        dissolved = true;
        std::string text(payload.begin(), payload.end());
        text = text.c_str();
        inbox.push_back({{}, nullptr, [this, text]() mutable {
                             client.OnLeaveGame(text.data());
                             leftAt = client.sent.size();
                         }});
    }
    if (type == tablehost::kFrameSeatLeft && payload.size() >= 2) {
        const WORD seat = WORD(payload[0] | (payload[1] << 8));
        inbox.push_back({{}, nullptr, [this, seat] {
                             client.OnLeaveGame(seat);
                             ++phase["a seat leaves the table"];
                         }});
    }
    if (type == tablehost::kFramePlayerBreak || type == tablehost::kFramePlayerBack) {
        std::string name(payload.begin(), payload.end());
        name = name.c_str();
        inbox.push_back({{}, nullptr, [this, type, name]() mutable {
                             if (type == tablehost::kFramePlayerBreak)
                                 client.OnBreak(name.data());
                             else
                                 client.OnReConnet(name.data());
                         }});
    }
}
// What my window sent goes to the table, as the socket would take it.
void PersonWitness::Forward() {
    while (forwarded < client.sent.size() && table) {
        const std::vector<BYTE> record = client.sent[forwarded++];
        table->GameRecord(kClientId, record.data(), int(record.size()));
    }
    while (!seatRequests.empty() && table) {
        const auto [seat, watch] = seatRequests.front();
        seatRequests.pop_front();
        // The reply reaches the client behind the records already on
        // their way, and before the new seat's snapshot.
        table->ChangeSeat(kClientId, seat, watch != 0, [&](const CHostTable::SeatChange& c) {
            // The table is laid anew for the new seat: the last game's
            // result, seen from the old one, is not shown again.
            if (c.ok)
                resultDue = false;
            inbox.push_back({{}, nullptr, [this, c] {
                                 client.m_nChangeSeatResult = c.ok ? 1 : 0;
                                 if (c.ok)
                                     client.m_nMySeat = c.seat;
                                 client.m_bWatcher = c.watcher ? TRUE : FALSE;
                                 client.OnChangeSeat();
                                 if (c.ok && c.watcher)
                                     ++phase["a watcher's seat change"];
                                 if (c.ok && !c.watcher)
                                     ++phase["a watcher sits down"];
                             }});
        });
    }
}
void PersonWitness::OpenTable(const std::string& rules, uint32_t seed, bool watcher, int cardOrder,
                              bool roomMode) {
    CloseTable();
    FreshBoard(board);
    app.cardOrder = cardOrder;
    client.m_nMySeat = kMe;
    client.m_bWatcher = watcher ? TRUE : FALSE;
    client.m_bOption = FALSE;
    forwarded = client.sent.size();
    inbox.clear();
    roundTruth = Truth{};
    std::fill(std::begin(publishedPlaces), std::end(publishedPlaces), -1);
    resultDue = false;
    dissolved = false;
    leftAt = SIZE_MAX;
    CHostTable::Options options;
    options.rulesText = rules;
    options.seed = seed;
    options.humanSeats = watcher ? 0 : 1;
    // A watcher changes seats by a click on a name line only where the
    // table's rules allow it.
    if (watcher)
        options.extraRuleFlags = kRuleChatWatchTarget;
    // A room-mode table has neither the betting nor the exchange.
    if (roomMode)
        options.extraRuleFlags |= kRuleRoomMode;
    coinLookDue = !watcher;
    coinLookAfterReconnect = false;
    // Bots alone would play game after game in one turn. At my table a
    // bot answers one question at a time, once the window has shown all
    // before (PlayTable), as it would wait for a person: otherwise a
    // seat put in trusteeship has its whole game played for it before
    // the person sees the exit button, and the table closes at game over.
    options.maxBotActionsPerTurn = watcher ? 12 : 1;

    table = std::make_unique<CHostTable>(options, *this);
    MakeWindow();
    table->Enter(kClientId, watcher ? "watcher" : "me", watcher ? kSeatCount + kMe : kMe, 100000,
                 0);
}
// The table window as the program makes it when it comes to a table.
void PersonWitness::MakeWindow() {
    wnd = new SeenTableWnd(board);
    wnd->showNotices = true; // as the window shows them
    frames = std::make_unique<FrameChecks>(*wnd, layout);
    if (!pictures)
        pictures = std::make_unique<SeatPictures>(layout);
    wnd->SetLayout(&layout);
    wnd->SetClient(&client);
    wnd->onSeatRequest = [this](int seat, int watch) { seatRequests.emplace_back(seat, watch); };
    CRect area;
    parent.GetClientRect(&area);
    area.right -= kChatPaneWidth;
    ASSERT_TRUE(
        wnd->Create(nullptr, "", WS_CHILD | WS_VISIBLE, area, &parent, CGameWnd::kControlId));
    client.SetGameWnd(wnd);
    lastNameClick = GetTickCount();
    platform_test::PumpPending();
}
void PersonWitness::DropWindow() {
    // The lines a window still had to show go with it.
    tradesUnworded.clear();
    frames.reset();
    if (wnd != nullptr && wnd->m_hWnd != nullptr)
        wnd->DestroyWindow();
    wnd = nullptr;
    client.SetGameWnd(nullptr);
    platform_test::PumpPending();
}
void PersonWitness::CloseTable() {
    DropWindow();
    table.reset();
}
// My connection breaks mid-game; the program starts again, comes back to
// my seat and is shown the table from the host's snapshot record.
void PersonWitness::Reconnect() {
    table->Dropped(kClientId);
    DropWindow();
    FreshBoard(board);
    // What was on its way to the old connection is lost with it.
    inbox.clear();
    forwarded = client.sent.size();
    client.m_nMySeat = kMe;
    client.m_bWatcher = FALSE;
    // The program comes back with the launch record the lobby gave it
    // before, which says nothing of trusteeship; every other time the
    // lobby's record says the seat comes back trusted. The referee plays
    // the seat until the person takes it back either way.
    client.m_bOption = reconnects++ % 2 ? TRUE : FALSE;
    MakeWindow();
    reconnecting = true;
    table->Enter(kClientId, "me", kMe, 100000, 0);
    lastDecision.clear();
}

} // namespace table_test::witness
