// Opening a GIF picture and walking its blocks: the header and global
// palette, the extensions (graphic control, comment, plain text,
// application) and the image descriptors whose data the LZW routine reads.

#include "kngif/GifDecoderState.h"

#include "kngif/GifPalettes.h"
#include "platform/system/HFile.h"

#include <cstring>
#include <memory>
#include <new>

using namespace kngif;

namespace {

// The 13 bytes are the six signature bytes followed by the 7-byte descriptor. Without the
// signature, GifOpenMemory needs only the 7 descriptor bytes before the global palette.
constexpr int kHeaderSize = 13;    // signature and logical screen descriptor
constexpr int kDescriptorSize = 7; // the logical screen descriptor alone
constexpr int kNoDelayMs = 50;     // what a frame without a delay shows for

// Only "GIF87a" and "GIF89a" pass. Callers must have six readable bytes: GifOpenMemory checks the
// size first, and GifOpenFile calls this only after a full 13-byte read.
bool SignatureIsGif(const BYTE* p) {
    return p[0] == 'G' && p[1] == 'I' && p[2] == 'F' && p[3] == '8' &&
           (p[4] == '7' || p[4] == '9') && p[5] == 'a';
}

// Reads a little-endian 16-bit value; bytes 0x40, 0x01 give 0x0140 = 320.
int Word(const BYTE* p) {
    return p[0] | p[1] << 8;
}

// Reads the logical screen descriptor; returns the global palette's size in bytes.
size_t ReadScreenDescriptor(KNGIF89& gif, const BYTE* d) {
    gif.screenWidth = WORD(Word(d));
    gif.screenHeight = WORD(Word(d + 2));
    const BYTE packed = d[4];
    gif.backgroundIndex = d[5];
    gif.hasGlobalPalette = (packed & 0x80) ? 1 : 0;
    // Bits 4 to 6 plus one, so 1 to 8.
    gif.colorResolution = BYTE(((packed & 0x70) >> 4) + 1);
    gif.sortFlag = (packed & 0x08) ? 1 : 0;
    // The low three bits n give 2 << n entries: 0 gives 2, 7 gives 256, which is 768 palette
    // bytes. With the global palette flag clear, both the entries and the returned byte count are
    // 0.
    gif.globalEntries = gif.hasGlobalPalette ? 2 << (packed & 7) : 0;
    return size_t(gif.globalEntries) * 3;
}

// Copies globalEntries x 3 bytes, so the caller must have checked that they lie within its data.
// The background colour is set only when the background index falls inside the palette; otherwise
// it is left unchanged.
void SetGlobalPalette(KNGIF89& gif, const BYTE* triples) {
    gif.globalPalette.assign(triples, triples + gif.globalEntries * 3);
    if (gif.backgroundIndex < gif.globalEntries) {
        const BYTE* c = &gif.globalPalette[size_t(gif.backgroundIndex) * 3];
        gif.backgroundColor = PALETTERGB(c[0], c[1], c[2]);
    }
}

// Frees what the current frame still holds and clears its fields.
void ClearFrame(KNGIF89& gif) {
    GifFrameState& f = gif.frame;
    if (f.bitmap)
        DeleteObject(f.bitmap);
    if (f.palette)
        DeleteObject(f.palette);
    // Resetting to a default-constructed state also drops the pixels and any graphic control
    // settings. This is why a bitmap or palette handed to a caller must be nulled beforehand, or
    // it would be deleted here.
    f = GifFrameState();
}

// All or nothing: a short read moves the position to the end, so every later read sees the end of
// the data. Comparing the remaining bytes, rather than adding to the position, cannot overflow
// while position <= size.
bool ReadBytes(KNGIF89& gif, BYTE* out, size_t count) {
    if (gif.data.size() - gif.position < count) {
        gif.position = gif.data.size();
        return false;
    }
    std::memcpy(out, &gif.data[gif.position], count);
    gif.position += count;
    return true;
}

enum class Step { Continue, Image, End, Fail };

// The graphic control block sets the next image's transparency, disposal
// and delay; the other extensions are skipped.
Step ReadExtension(KNGIF89& gif) {
    // A label of -1 means the data ended.
    const int label = ReadByte(gif);
    switch (label) {
    case 0xF9: {
        // The block size must be 4. The terminator byte is read but not checked.
        BYTE block[6]; // size, packed, delay (2), transparent index, terminator
        if (!ReadBytes(gif, block, 1))
            return Step::End;
        if (block[0] != 4)
            return Step::Fail;
        if (!ReadBytes(gif, block + 1, 5))
            return Step::End;
        gif.frame.transparent = block[1] & 1;
        gif.frame.disposal = (block[1] >> 2) & 7;
        // The delay is stored in hundredths of a second; times 10 gives milliseconds, so 5 becomes
        // 50.
        gif.frame.delay = Word(block + 2) * 10;
        gif.frame.transparentIndex = block[4];
        return Step::Continue;
    }
    case 0xFE:
        return SkipSubBlocks(gif) ? Step::Continue : Step::End;
    case 0x01:
    case 0xFF: {
        // Plain text: block size and 12 header bytes; application: block
        // size, identifier and authentication code. Then sub-blocks.
        BYTE header[13];
        // Plain text reads 13 bytes (its size byte 12 plus 12 bytes); application reads 12 (size
        // byte 11 plus 11).
        if (!ReadBytes(gif, header, label == 0x01 ? 13 : 12))
            return Step::End;
        return SkipSubBlocks(gif) ? Step::Continue : Step::End;
    }
    case -1:
        return Step::End;
    // An unknown label makes the frame broken rather than ending the picture.
    default:
        return Step::Fail;
    }
}

// The image descriptor, local palette and pixels; the frame's pixels are
// left in gif.frame.
int ReadImage(KNGIF89& gif) {
    GifFrameState& f = gif.frame;
    // Left, top, width and height as 16-bit words, then the packed byte.
    BYTE d[9];
    if (!ReadBytes(gif, d, sizeof d))
        return 2;
    f.left = Word(d);
    f.top = Word(d + 2);
    f.width = Word(d + 4);
    f.height = Word(d + 6);
    const BYTE packed = d[8];
    f.interlaced = (packed & 0x40) ? TRUE : FALSE;
    // Rounds the width up to a multiple of 4: 1 gives 4, 5 gives 8, 8 stays 8.
    f.stride = f.width > 0 ? ((f.width - 1) | 3) + 1 : 0;
    if (packed & 0x80) {
        // At most 256 entries, so the 768-byte buffer always holds them. If palette creation
        // fails, the entry count is 0 and the triples are dropped.
        const int entries = 2 << (packed & 7);
        BYTE triples[256 * 3];
        if (!ReadBytes(gif, triples, size_t(entries) * 3))
            return 2;
        f.palette = CreatePaletteFromTriples(triples, entries);
        f.paletteEntries = f.palette ? entries : 0;
    }
    // The product is taken in 64 bits, since 65536 x 65535 overflows a 32-bit int.
    const long long pixels = (long long)f.stride * f.height;
    // A frame too large for a picture is refused below, without counting.
    if (!gif.animation.TakeFrame("GIF frame", pixels <= kMaxGifFramePixels ? pixels : 0))
        return 0;
    // For both cases the LZW minimum code size byte is read, then the sub-blocks. An empty frame
    // gives 1 when its data was skipped whole, else 2; a huge one gives 0.
    if (pixels == 0 || pixels > kMaxGifFramePixels) {
        // An empty frame's data is skipped; so is a huge one's, which is
        // refused without allocating anything.
        const bool skipped = ReadByte(gif) >= 0 && SkipSubBlocks(gif);
        if (pixels == 0)
            return skipped ? 1 : 2;
        platform::RefuseInput("GIF frame", "larger than a picture may be");
        return 0;
    }
    // A failed allocation makes the frame broken instead of letting the exception leave the C
    // interface.
    try {
        f.pixels.assign(size_t(pixels), 0);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    const int result = DecodeLzw(gif);
    if (gif.lzw.spun)
        platform::RefuseInput("GIF frame", "its data holds more codes than its pixels can use");
    // Data that merely runs out still gives GIF_LZW_DONE and keeps the rows decoded so far. A bad
    // code size, no memory, a code the table never held, or too many codes each make the frame
    // broken.
    if (result != GIF_LZW_DONE || gif.lzw.badCodes > 0 || gif.lzw.spun)
        return 0;
    // Whatever follows the end code in the image's sub-blocks is skipped.
    if (!gif.lzw.terminated && gif.lzw.blockLeft <= int(gif.data.size() - gif.position)) {
        // Skips the rest of the current sub-block, then the blocks up to the zero terminator. When
        // the terminator was already read during decoding, nothing is skipped.
        gif.position += size_t(gif.lzw.blockLeft);
        gif.lzw.blockLeft = 0;
        SkipSubBlocks(gif);
    }
    // A trailer byte right after the image is consumed. If it was the data's last byte, the next
    // ReadFrame returns 2 at its first check without clearing the frame.
    if (gif.position < gif.data.size() && gif.data[gif.position] == 0x3B)
        ++gif.position;
    return 1;
}

// Steps 1 to 4 of reading a frame: 1 with the frame's pixels (or an empty
// frame) in gif.frame, 2 at the end, 0 for a broken frame.
int ReadFrame(KNGIF89& gif) {
    if (gif.position >= gif.data.size())
        return 2;
    // Clearing before the extensions means a graphic control block's settings reach only the image
    // that follows it in this call.
    ClearFrame(gif);
    for (;;) {
        const int introducer = ReadByte(gif);
        // 0x21 introduces an extension and 0x2C an image. Any other byte, including the trailer
        // 0x3B or the end of data (-1), ends the picture.
        if (introducer == 0x21) {
            const Step step = ReadExtension(gif);
            if (step == Step::Fail) {
                ClearFrame(gif);
                return 0;
            }
            if (step == Step::End)
                return 2;
            continue;
        }
        if (introducer != 0x2C)
            return 2;
        const int result = ReadImage(gif);
        // Both 0 and 2 from ReadImage clear the frame before being returned.
        if (result != 1) {
            ClearFrame(gif);
            return result;
        }
        // Covers a frame with no graphic control block as well as one whose delay is 0.
        if (gif.frame.delay == 0)
            gif.frame.delay = kNoDelayMs;
        return 1;
    }
}

HKNGIF NewHandle() {
    return new (std::nothrow) KNGIF89();
}

} // namespace

// The descriptor always starts 7 bytes before the end of the header: at data + 6 with the
// signature, at data itself without.
HKNGIF GifOpenMemory(const BYTE* data, DWORD size, BOOL withSignature) {
    const DWORD header = withSignature ? kHeaderSize : kDescriptorSize;
    if (!data || size < header)
        return nullptr;
    if (withSignature && !SignatureIsGif(data))
        return nullptr;
    std::unique_ptr<KNGIF89> gif(NewHandle());
    if (!gif)
        return nullptr;
    const size_t paletteBytes = ReadScreenDescriptor(*gif, data + header - kDescriptorSize);
    // The size cannot underflow, because size >= header was checked. A 256-entry palette needs 768
    // bytes after the header.
    if (size - header < paletteBytes)
        return nullptr;
    SetGlobalPalette(*gif, data + header);
    try {
        // The data keeps only the bytes after the palette, so position 0 is the first block;
        // GifRewind depends on this.
        gif->data.assign(data + header + paletteBytes, data + size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return gif.release();
}

HKNGIF GifOpenFile(LPCSTR path) {
    if (!path)
        return nullptr;
    OFSTRUCT record;
    const HFILE file = OpenFile(path, &record, OF_READ | OF_SHARE_DENY_WRITE);
    if (file == HFILE_ERROR)
        return nullptr;
    std::unique_ptr<KNGIF89> gif;
    // On failure _llseek gives HFILE_ERROR, a negative size, so neither branch runs and the handle
    // stays null.
    const LONG size = _llseek(file, 0, FILE_END);
    BYTE header[kHeaderSize];
    // An oversized file is refused, with its path in the reason, and null is returned; the file is
    // still closed below.
    if (size > 0 && size_t(size) > platform::kMaxPictureFileBytes)
        platform::RefuseInput("GIF file",
                              std::string(path) + " is larger than a picture file may be");
    else if (size >= kHeaderSize && _llseek(file, 0, FILE_BEGIN) == 0 &&
             _lread(file, header, kHeaderSize) == kHeaderSize && SignatureIsGif(header))
        gif.reset(NewHandle());
    if (gif) {
        const size_t paletteBytes = ReadScreenDescriptor(*gif, header + 6);
        BYTE palette[256 * 3];
        // The rest of the file after the header and palette; none is fine,
        // a file too short for its palette is not.
        const long long rest = (long long)size - kHeaderSize - (long long)paletteBytes;
        // A negative rest means the file is too short for its palette. paletteBytes never exceeds
        // the 768-byte buffer.
        if (rest < 0 || _lread(file, palette, UINT(paletteBytes)) != paletteBytes) {
            gif.reset();
        } else {
            SetGlobalPalette(*gif, palette);
            try {
                // A rest of 0 leaves the data empty; GifGetScreenInfo then gives 0 and ReadFrame
                // gives 2.
                gif->data.resize(size_t(rest));
            } catch (const std::bad_alloc&) {
                gif.reset();
            }
            if (gif && rest > 0 && _lread(file, gif->data.data(), UINT(rest)) != UINT(rest))
                gif.reset();
        }
    }
    // Reached on every path once the file is open.
    _lclose(file);
    return gif.release();
}

void GifClose(HKNGIF gif) {
    if (!gif)
        return;
    ClearFrame(*gif);
    delete gif;
}

int GifGetScreenInfo(HKNGIF gif, int* width, int* height, COLORREF* background) {
    if (!gif || gif->data.empty())
        return 0;
    if (width)
        *width = gif->screenWidth;
    if (height)
        *height = gif->screenHeight;
    if (background)
        *background = gif->backgroundColor;
    return 1;
}

int GifGetGlobalPaletteInfo(HKNGIF gif, int* backgroundIndex) {
    if (!gif)
        return 0;
    if (backgroundIndex)
        *backgroundIndex = gif->backgroundIndex;
    return gif->globalEntries;
}

int GifCopyGlobalPalette(HKNGIF gif, BYTE* buffer, int bufferSize) {
    // The buffer must hold entries x 3 bytes. With no global palette, 1 is returned and nothing is
    // copied.
    if (!gif || !buffer || bufferSize < 0 || size_t(bufferSize) < gif->globalPalette.size())
        return 0;
    if (!gif->globalPalette.empty())
        std::memcpy(buffer, gif->globalPalette.data(), gif->globalPalette.size());
    return 1;
}

int GifGetNextFrame(HKNGIF gif, int* left, int* top, int* width, int* height, HBITMAP* bitmap,
                    BOOL* transparent, COLORREF* transparentColor, HPALETTE* palette, int* disposal,
                    int* delay) {
    if (!gif || !left || !top || !width || !height || !bitmap || !transparent ||
        !transparentColor || !palette || !disposal || !delay)
        return 0;
    // The clock on the handle's animation budget spans the whole read.
    platform::AnimationBudget::Clock clock(gif->animation);
    const int result = ReadFrame(*gif);
    // On 0, ReadFrame has already cleared the frame.
    if (result != 1)
        return result;
    GifFrameState& f = gif->frame;
    GiveFramePalette(*gif);
    // An empty frame has no pixels, so it gets no bitmap and *bitmap comes back null.
    if (!f.pixels.empty()) {
        f.bitmap = GifCreateFrameBitmap(gif);
        if (!f.bitmap) {
            ClearFrame(*gif);
            return 0;
        }
        // Once the pixels are freed, GifCreateFrameBitmap gives null for this frame.
        f.pixels.clear();
        f.pixels.shrink_to_fit();
    }
    *left = f.left;
    *top = f.top;
    *width = f.width;
    *height = f.height;
    *transparent = f.transparent;
    *transparentColor = TransparentColorOf(f);
    *disposal = f.disposal;
    *delay = f.delay;
    // The caller owns them from here.
    *bitmap = f.bitmap;
    *palette = f.palette;
    // Nulling the handles keeps the next ClearFrame from deleting objects the caller now owns.
    f.bitmap = nullptr;
    f.palette = nullptr;
    return 1;
}

GifFrameRecord* GifGetNextFrameRecord(HKNGIF gif) {
    if (!gif)
        return nullptr;
    platform::AnimationBudget::Clock clock(gif->animation);
    if (ReadFrame(*gif) != 1)
        return nullptr;
    GifFrameState& f = gif->frame;
    auto* record = new (std::nothrow) GifFrameRecord();
    BYTE* pixels = nullptr;
    if (record && !f.pixels.empty()) {
        // Allocated with new[] so that GifFreeFrameRecord's delete[] matches.
        pixels = new (std::nothrow) BYTE[f.pixels.size()];
        if (pixels)
            std::memcpy(pixels, f.pixels.data(), f.pixels.size());
    }
    // Fails when the record could not be allocated, or when a frame that has pixels could not get
    // its copy.
    if (!record || (!pixels && !f.pixels.empty())) {
        delete record;
        ClearFrame(*gif);
        return nullptr;
    }
    record->size = sizeof(GifFrameRecord);
    record->left = DWORD(f.left);
    record->top = DWORD(f.top);
    record->width = DWORD(f.width);
    record->height = DWORD(f.height);
    record->stride = DWORD(f.stride);
    record->transparent = DWORD(f.transparent);
    record->transparentIndex = DWORD(f.transparentIndex);
    record->delay = DWORD(f.delay);
    record->disposal = DWORD(f.disposal);
    // stride x height of the held buffer; 0 for an empty frame.
    record->pixelSize = DWORD(f.pixels.size());
    record->paletteEntries = DWORD(f.paletteEntries);
    record->palette = f.palette;
    record->pixels = pixels;
    // The palette now belongs to the record.
    f.palette = nullptr;
    f.pixels.clear();
    return record;
}

// Each part is released with the form that allocated it: the GDI palette, new[] pixels, and the
// new record.
void GifFreeFrameRecord(GifFrameRecord* record) {
    if (!record)
        return;
    if (record->palette)
        DeleteObject(record->palette);
    delete[] record->pixels;
    delete record;
}

void GifRewind(HKNGIF gif) {
    if (!gif)
        return;
    ClearFrame(*gif);
    gif->position = 0;
    // A fresh budget means frames, pixels and time are counted again from the first block.
    gif->animation = platform::AnimationBudget();
}
