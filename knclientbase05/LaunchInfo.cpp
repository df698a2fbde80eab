/*
 * Fills the global launch record either from a named shared-memory block, when the block name is
 * the only argument, or from a command line of 13 or 14 arguments. Both paths fill a local copy
 * and turn the delivered 1-based seat into a 0-based index through TakeSeat. The copy reaches the
 * record only when the seat is accepted, so a refused launch leaves the record unchanged. Helpers
 * log through DebugTrace whenever text is cut, a port is truncated to 16 bits or a number has no
 * digits.
 */
#include "knclientbase05/LaunchInfo.h"

#include "knclientbase05/KNpubSystem.h"
#include "outside/CrtArguments.h"
#include "platform/system/KernelObject.h"
#include "platform/system/SharedMemory.h"

#include <cstring>

tagLAUNCHINFO theLaunchInfo;

namespace {

// Argument positions of the command-line form.
enum Argument {
    kSeat = 1,
    kUserName,
    kNickName,
    kLoginInfo,
    kLoginValue,
    kRoom,
    kGameServer,
    kGameServerPort,
    kExtra,
    kChatServer,
    kChatServerPort,
    kShortText,
    kNumberValue,
    kOption
};

// Decimal with optional blanks and sign, stopping at the first non-digit;
// false when there is no digit (the value is then 0).
bool ReadDecimal(const char* text, DWORD* value) {
    while (*text == ' ' || *text == '\t')
        ++text;
    bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;
    DWORD magnitude = 0;
    bool digits = false;
    // The for-increment runs only after a digit has been consumed, so digits stays false for text
    // such as "-" or "x". The magnitude wraps modulo 2^32 on overflow.
    for (; *text >= '0' && *text <= '9'; ++text, digits = true)
        magnitude = magnitude * 10 + static_cast<DWORD>(*text - '0');
    *value = negative ? 0u - magnitude : magnitude;
    return digits;
}

DWORD NumberArgument(const char* const* argv, int index, const char* field) {
    DWORD value = 0;
    if (!ReadDecimal(argv[index], &value))
        DebugTrace("launch record: %s \"%s\" is not a number, taken as 0", field, argv[index]);
    return value;
}

WORD PortArgument(const char* const* argv, int index, const char* field) {
    DWORD value = NumberArgument(argv, index, field);
    // For example, 70000 is logged and then kept as 70000 & 0xFFFF = 4464 by the cast below.
    if (value > 0xFFFF)
        DebugTrace("launch record: %s %u does not fit 16 bits, kept as %u", field, value,
                   value & 0xFFFF);
    return static_cast<WORD>(value);
}

// Copies at most width - 1 bytes, never half a double-byte character.
void CopyText(char* field, size_t width, const char* text, const char* name) {
    size_t length = 0;
    while (text[length] != '\0') {
        // A byte with its high bit set counts as the lead of a two-byte pair unless it is the last
        // byte. With width 4 and "ab" followed by a pair, the pair would need bytes 3 and 4 (4 >
        // 3), so only "ab" is kept.
        size_t step = (static_cast<BYTE>(text[length]) & 0x80) && text[length + 1] != '\0' ? 2 : 1;
        if (length + step > width - 1) {
            DebugTrace("launch record: %s longer than %u bytes, cut", name,
                       static_cast<unsigned>(width - 1));
            break;
        }
        length += step;
    }
    // Zero-filling the whole field terminates the text and leaves no stale bytes after it.
    memset(field, 0, width);
    memcpy(field, text, length);
}

// A block from outside may fill a text field to its last byte.
void TerminateTexts(tagLAUNCHINFO& record) {
    record.szUserName[sizeof record.szUserName - 1] = '\0';
    record.szNickName[sizeof record.szNickName - 1] = '\0';
    record.szLoginInfo[sizeof record.szLoginInfo - 1] = '\0';
    record.szRoom[sizeof record.szRoom - 1] = '\0';
    record.szGameServer[sizeof record.szGameServer - 1] = '\0';
    record.szExtra[sizeof record.szExtra - 1] = '\0';
    record.szChatServer[sizeof record.szChatServer - 1] = '\0';
    record.szShortText[sizeof record.szShortText - 1] = '\0';
}

// Seats are delivered 1-based and kept 0-based. A delivered seat below 1
// would index the table's seat arrays with a negative number, and the lowest
// word would wrap round to the highest seat on the way: both are refused.
bool TakeSeat(int delivered, tagLAUNCHINFO& record) {
    if (delivered >= 1) {
        record.nSeatIndex = delivered - 1;
        return true;
    }
    DebugTrace("launch record refused: seat %d is not a seat (seats count from 1)", delivered);
    return false;
}

} // namespace

int ParseLaunchArguments(int argc, const char* const* argv, tagLAUNCHINFO* record) {
    // argc includes the program name, so 14 means 13 arguments and 15 adds the option flag.
    if (argv == nullptr || (argc != 14 && argc != 15)) {
        DebugTrace("launch record refused: %d arguments, expected 13 or 14", argc - 1);
        return 0;
    }
    for (int i = 1; i < argc; ++i) {
        if (argv[i] == nullptr) {
            DebugTrace("launch record refused: argument %d is missing", i);
            return 0;
        }
    }
    // The fields are filled on a copy, so *record is written only after every check has passed.
    tagLAUNCHINFO filled = *record;
    // A text of "0" or "-1" gives a seat of 0 or -1, which TakeSeat refuses.
    const int seat = static_cast<int>(NumberArgument(argv, kSeat, "seat"));
    CopyText(filled.szUserName, sizeof filled.szUserName, argv[kUserName], "user name");
    CopyText(filled.szNickName, sizeof filled.szNickName, argv[kNickName], "nickname");
    CopyText(filled.szLoginInfo, sizeof filled.szLoginInfo, argv[kLoginInfo], "login text");
    filled.wLoginValue = static_cast<WORD>(NumberArgument(argv, kLoginValue, "login value"));
    CopyText(filled.szRoom, sizeof filled.szRoom, argv[kRoom], "room");
    CopyText(filled.szGameServer, sizeof filled.szGameServer, argv[kGameServer], "game server");
    filled.wGameServerPort = PortArgument(argv, kGameServerPort, "game server port");
    CopyText(filled.szExtra, sizeof filled.szExtra, argv[kExtra], "extra text");
    CopyText(filled.szChatServer, sizeof filled.szChatServer, argv[kChatServer], "chat server");
    filled.wChatServerPort = PortArgument(argv, kChatServerPort, "chat server port");
    CopyText(filled.szShortText, sizeof filled.szShortText, argv[kShortText], "short text");
    filled.dwNumberValue = NumberArgument(argv, kNumberValue, "number value");
    filled.dwOption = argc == 15 ? NumberArgument(argv, kOption, "option flag") : 0;
    // The seat is checked only after every field has been copied, but a refusal still returns
    // before *record is touched.
    if (!TakeSeat(seat, filled))
        return 0;
    *record = filled;
    return 1;
}

int ReadLaunchBlock(const char* blockName, tagLAUNCHINFO* record) {
    HANDLE mapping = OpenFileMappingA(FILE_MAP_READ, FALSE, blockName);
    if (mapping == nullptr) {
        DebugTrace("launch record refused: no shared block \"%s\"", blockName);
        return 0;
    }
    // Only sizeof(tagLAUNCHINFO) bytes are mapped, so the mapping fails if the block is shorter
    // than that.
    const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, sizeof(tagLAUNCHINFO));
    if (view == nullptr) {
        DebugTrace("launch record refused: shared block \"%s\" is shorter than %u bytes", blockName,
                   static_cast<unsigned>(sizeof(tagLAUNCHINFO)));
        CloseHandle(mapping);
        return 0;
    }
    tagLAUNCHINFO filled;
    // The record is copied out before the view is unmapped. The texts are then terminated because
    // the block's contents have no enforced bounds.
    memcpy(&filled, view, sizeof filled);
    UnmapViewOfFile(view);
    CloseHandle(mapping);
    TerminateTexts(filled);
    // The block holds the seat 1-based in nSeatIndex, and TakeSeat converts it in place.
    if (!TakeSeat(filled.nSeatIndex, filled))
        return 0;
    *record = filled;
    return 1;
}

int ReadLaunchInfo() {
    // A lone non-null argument is taken as the shared block's name. Any other count goes to the
    // command-line parser, which refuses counts other than 14 or 15.
    if (__argc == 2 && __argv != nullptr && __argv[1] != nullptr)
        return ReadLaunchBlock(__argv[1], &theLaunchInfo);
    return ParseLaunchArguments(__argc, __argv, &theLaunchInfo);
}

int ReadLaunchInfoOneBased() {
    if (!ReadLaunchInfo())
        return 0;
    // This undoes the 0-based conversion: a delivered seat 3 is stored as 2 and becomes 3 again
    // here.
    ++theLaunchInfo.nSeatIndex;
    return 1;
}
