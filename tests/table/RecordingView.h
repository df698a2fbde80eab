#pragma once

// The record handling's view without a window: every call is written as a
// line ("ShowTurnClock 10 3000"). The presentations a record waits for
// (the flights, the round's collection, the deal, the round-end step) keep
// its completion until the test says their animation ended, or end at once
// when the test lets nothing fly. The kit tells the view which record it
// dispatches and whether the client held it; the view then holds every
// presentation of a held record against the client's gate, whatever the
// gate says: each must carry the record's completion, and the gate must hold
// for a record exactly while one of them runs. So a release that comes before
// the presentation ends fails, and so does one that never comes.

#include "table/client/ReceiveGate.h"
#include "table/records/TableView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace table_test {

class RecordingView : public CTableView, public CMarkView, public CPaneView {
public:
    std::vector<std::string> calls;
    BOOL flightsFly = FALSE; // whether card flights (and the round's collection) start
    const CReceiveGate* gate = nullptr;

    // A flight or the deal that runs, and whether a held record waits on it.
    struct Presentation {
        CCompletion done;
        bool held;
        std::string name;
    };
    // The flights and the deal that run, in the order they started.
    std::vector<Presentation> running;
    // The round-end step waiting for its second.
    CCompletion roundEnd;
    bool roundEndHeld = false;

    // What the kit left here failed its test already: nothing waits on it.
    ~RecordingView() override {
        for (Presentation& presentation : running)
            presentation.done.Abandon();
        roundEnd.Abandon();
    }

    // The kit dispatches a record, which the client held or not.
    void BeginRecord(bool held) { m_bRecordHeld = held; }
    void EndRecord() { m_bRecordHeld = false; }

    // The running animations end, in order: the gate still holds for each of
    // a held record until it has ended.
    void EndAnimations() {
        for (Presentation& presentation : std::exchange(running, {})) {
            if (presentation.held && gate != nullptr) {
                EXPECT_TRUE(gate->IsHeld(CReceiveGate::kRecord))
                    << "the receive gate was released before " << presentation.name << " ended";
            }
            presentation.done();
        }
        CheckGate("after the animations ended");
    }
    // The round-end step's completion, for the step the test runs.
    CCompletion TakeRoundEnd() {
        roundEndHeld = false;
        return std::exchange(roundEnd, CCompletion());
    }
    // What a held record presents carries the record's end; whether a held
    // record waits on it (a completion handed on from one, as the round-end
    // step's, is the record's too).
    bool Presents(const CCompletion& done, const char* name) const {
        if (m_bRecordHeld) {
            EXPECT_TRUE(done.IsPending()) << name << " started without its record's completion";
        }
        return m_bRecordHeld || done.IsPending();
    }
    // The gate holds for a record while, and only while, something a held
    // record started is shown.
    void CheckGate(const char* when) const {
        if (gate == nullptr)
            return;
        bool waiting = roundEndHeld;
        for (const Presentation& presentation : running)
            waiting = waiting || presentation.held;
        EXPECT_EQ(gate->IsHeld(CReceiveGate::kRecord) != FALSE, waiting)
            << when << ": the receive gate "
            << (waiting ? "was released before" : "still held after")
            << " the record's presentation ended";
    }

    bool Called(const std::string& call) const {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    int Count(const std::string& call) const {
        return int(std::count(calls.begin(), calls.end(), call));
    }

    void ShowMyHand() override { Log("ShowMyHand"); }
    void ClearMyHand() override { Log("ClearMyHand"); }
    void LayPlay(int seat, const int32_t*, int count, BOOL blind, int) override {
        Log("LayPlay", seat, count, blind);
    }
    void TakeUpSeatCards(int seat) override { Log("TakeUpSeatCards", seat); }
    void ClearTableCards() override { Log("ClearTableCards"); }
    void CollectRound(CCompletion done) override { Fly(std::move(done), "CollectRound"); }
    void IntributeFlyCard(int from, const int*, int count, int to, CCompletion done) override {
        Fly(std::move(done), "IntributeFlyCard", from, count, to);
    }
    void FlyCards(int from, int to, int, CCompletion done) override {
        Fly(std::move(done), "FlyCards", from, to);
    }
    void SwapFlyCards(int a, int, int b, int, CCompletion done) override {
        Fly(std::move(done), "SwapFlyCards", a, b);
    }
    // The shuffle and the deal always take their time.
    void StartDeal(const int*, int count, int seat, CCompletion done) override {
        Log("StartDeal", count, seat);
        const bool held = Presents(done, "StartDeal");
        running.push_back({std::move(done), held, "StartDeal"});
    }
    void ClearCues() override { Log("ClearCues"); }
    void ClearShownHands() override { Log("ClearShownHands"); }
    void ShowCueCards(const int32_t*, int count, int seat) override {
        Log("ShowCueCards", count, seat);
    }
    void ShowAllyHand(const int32_t*, int count, int seat) override {
        Log("ShowAllyHand", count, seat);
    }
    void ClearSelection() override { Log("ClearSelection"); }
    void ClearLastCards() override { Log("ClearLastCards"); }
    void ShowWaitMark(int seat, BOOL hide) override { Log("ShowWaitMark", seat, hide); }
    void ShowReadyMark(int seat, BOOL clear) override { Log("ShowReadyMark", seat, clear); }
    void ShowPlaceMark(int seat, int place) override { Log("ShowPlaceMark", seat, place); }
    void ClearAllSeats() override { Log("ClearAllSeats"); }
    void ShowTrustMark(int seat, int status) override { Log("ShowTrustMark", seat, status); }
    void ClearTrustMarks() override { Log("ClearTrustMarks"); }
    void ShowActionMark(int seat, int flags) override { Log("ShowActionMark", seat, flags); }
    void MarkOpenPoint(int seat, BOOL show) override { Log("MarkOpenPoint", seat, show); }
    void MarkShao(int seat, BOOL show, BOOL effect) override {
        Log("MarkShao", seat, show, effect);
    }
    void MarkRevolution(int seat, BOOL show) override { Log("MarkRevolution", seat, show); }
    void MarkNowPoint(int seat, BOOL show) override { Log("MarkNowPoint", seat, show); }
    void MarkPrePoint(int seat, BOOL show) override { Log("MarkPrePoint", seat, show); }
    void ShowSeatMark(int seat, BOOL show) override { Log("ShowSeatMark", seat, show); }
    void StopSprite(int id) override { Log("StopSprite", id); }
    void ShowRevolutionMark(int seat) override { Log("ShowRevolutionMark", seat); }
    void ShowOpenPointMark(int seat) override { Log("ShowOpenPointMark", seat); }
    void ShowPrePointMark(int seat) override { Log("ShowPrePointMark", seat); }
    void ShowTributeMark(int seat) override { Log("ShowTributeMark", seat); }
    void ShowTouKeMark() override { Log("ShowTouKeMark"); }
    void PlayBurnCardAnim(int a, int b) override { Log("PlayBurnCardAnim", a, b); }
    void ShowCleanSweep(const tagGAMEOVERMSG&) override { Log("ShowCleanSweep"); }
    void EndCleanSweepMark() override { Log("EndCleanSweepMark"); }
    void StopTableAnimations() override { Log("StopTableAnimations"); }
    void ShowTurnClock(int seconds, int event) override { Log("ShowTurnClock", seconds, event); }
    void StopCountdown() override { Log("StopCountdown"); }
    void StartTurnTimeout(int seconds) override { Log("StartTurnTimeout", seconds); }
    void StartRoundEnd(CCompletion done) override {
        Log("StartRoundEnd");
        roundEndHeld = Presents(done, "StartRoundEnd");
        roundEnd = std::move(done);
    }
    void RepaintPlates() override { Log("RepaintPlates"); }
    void RestartInfoTimers(UINT ms) override { Log("RestartInfoTimers", int(ms)); }
    void UpdateActionButtons(int state, int mask, BOOL show) override {
        Log("UpdateActionButtons", state, mask, show);
    }
    void ShowTrustButtons(BOOL trusted) override { Log("ShowTrustButtons", trusted); }
    void ShowTrustExitOnly() override { Log("ShowTrustExitOnly"); }
    void UpdateCueButtons() override { Log("UpdateCueButtons"); }
    void ResetHints() override { Log("ResetHints"); }
    void EnableSeatButtons(BOOL enable) override {
        Log("EnableSeatButtons " + std::to_string(enable));
    }
    void ShowCoinButtons() override { Log("ShowCoinButtons"); }
    void ShowStartPane(BOOL show, int multiple) override { Log("ShowStartPane", show, multiple); }
    BOOL MayOfferStartPane() const override { return TRUE; }
    void ShowMultiplePane(int seat, int multiple, BOOL flag) override {
        Log("ShowMultiplePane", seat, multiple, flag);
    }
    void ShowRemnantPane(int seat, int count) override { Log("ShowRemnantPane", seat, count); }
    void ShowGousjPane(int seat, int value) override { Log("ShowGousjPane", seat, value); }
    void ShowResultPane(const tagGAMEOVERMSG&) override { Log("ShowResultPane"); }
    void SetFinishingOrder(const int*) override { Log("SetFinishingOrder"); }
    void ResetPanes() override { Log("ResetPanes"); }
    void ShowNotice(LPCSTR text) override { Log(std::string("ShowNotice ") + text); }
    // Told as a notice: only the window ends it with its phase.
    void ShowPhaseNotice(LPCSTR text) override { ShowNotice(text); }
    void EndNotices() override { Log("EndNotices"); }
    void ShowQuestionLine(LPCSTR text) override {
        Log(std::string("ShowQuestionLine ") + (text != nullptr ? text : ""));
    }
    void WriteReelLine(LPCSTR text) override { Log(std::string("WriteReelLine ") + text); }
    void ClearReel() override { Log("ClearReel"); }
    void HideSeatTips() override { Log("HideSeatTips"); }
    void PlayGameSound(LPCSTR file) override {
        Log(std::string("PlayGameSound ") + (file ? file : ""));
    }
    void PlayVoice(LPCSTR format, int seat, int) override {
        Log(std::string("PlayVoice ") + format, seat);
    }
    void RefreshSeat(int seat) override { Log("RefreshSeat", seat); }
    void RedrawSeatPlate(int seat) override { Log("RedrawSeatPlate", seat); }
    void UpdateUserInfo(BOOL rise) override { Log("UpdateUserInfo", rise); }
    void SetSeatLevel(int seat, int level) override { Log("SetSeatLevel", seat, level); }
    void UpdateTitle(BOOL watcher) override { Log("UpdateTitle", watcher); }
    void TurnSeatsForGame() override { Log("TurnSeatsForGame"); }
    void SetSoundPlayer(int seat, BOOL male) override { Log("SetSoundPlayer", seat, male); }
    void PassPluginData(const void*) override { Log("PassPluginData"); }

private:
    bool m_bRecordHeld = false;

    template <class... Numbers> void Fly(CCompletion done, const char* name, Numbers... numbers) {
        Log(name, numbers...);
        const bool held = Presents(done, name);
        if (flightsFly)
            running.push_back({std::move(done), held, name});
        else
            done();
    }
    template <class... Numbers> void Log(const std::string& name, Numbers... numbers) {
        std::string line = name;
        ((line += " " + std::to_string(int(numbers))), ...);
        calls.push_back(line);
    }
};

} // namespace table_test
