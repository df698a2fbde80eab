/*
 * Decodes the first frame of a GIF held in memory into a PixelImage through giflib. giflib pulls
 * bytes through ReadFromMemory, which lets the reader's GifReadBudget cut each read short.
 * ReadFirstFrame walks the records, remembers the transparent index of the latest graphic control
 * block, and at the first image descriptor starts the budget and writes the rows onto a canvas of
 * the logical screen's size. GifCloser closes the giflib handle on every return path, and the
 * caller's image is replaced only when decoding succeeds.
 */
#include "platform/images/GifFile.h"

#include "platform/images/GifReadBudget.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

struct MemoryReader {
    const uint8_t* data;
    size_t size;
    size_t position;
    GifReadBudget budget;
};

int ReadFromMemory(GifFileType* gif, GifByteType* out, int wanted) {
    MemoryReader* reader = static_cast<MemoryReader*>(gif->UserData);
    // A negative request counts as 0, and the request is capped at the bytes left; the budget may
    // cut it to 0, which giflib sees as a short read.
    size_t count =
        reader->budget.Allowed(reader->position, std::min(size_t(wanted < 0 ? 0 : wanted),
                                                          reader->size - reader->position));
    std::memcpy(out, reader->data + reader->position, count);
    reader->position += count;
    return int(count);
}

struct GifCloser {
    GifFileType* gif;
    ~GifCloser() {
        int ignored = 0;
        if (gif)
            DGifCloseFile(gif, &ignored);
    }
};

// The graphic control block that precedes a frame: its transparent index.
int TransparentIndexOf(const GifByteType* block) {
    GraphicsControlBlock control;
    // block[0] is the block's length byte; a block shorter than 4 bytes counts as no transparency.
    if (block[0] < 4 || DGifExtensionToGCB(4, block + 1, &control) != GIF_OK)
        return NO_TRANSPARENT_COLOR;
    return control.TransparentColor;
}

// Frame rows in file order; interlaced frames store rows 0, 8, ... then 4,
// 12, ... then 2, 6, ... then the odd rows.
std::vector<int> RowOrder(int height, bool interlaced) {
    std::vector<int> order;
    order.reserve(size_t(height));
    if (!interlaced) {
        for (int y = 0; y < height; ++y)
            order.push_back(y);
        return order;
    }
    // With a height of 10 the interlaced order is 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
    const int starts[4] = {0, 4, 2, 1}, steps[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = starts[pass]; y < height; y += steps[pass])
            order.push_back(y);
    return order;
}

bool ReadFirstFrame(GifFileType* gif, MemoryReader& reader, PixelImage& image, std::string* error) {
    int transparent = NO_TRANSPARENT_COLOR;
    for (;;) {
        GifRecordType record;
        if (DGifGetRecordType(gif, &record) != GIF_OK)
            return RefusePicture(error, "GIF picture truncated");
        if (record == TERMINATE_RECORD_TYPE)
            return RefusePicture(error, "GIF picture has no frame");
        if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &code, &block) != GIF_OK)
                return RefusePicture(error, "GIF picture truncated");
            if (code == GRAPHICS_EXT_FUNC_CODE && block)
                transparent = TransparentIndexOf(block);
            // The remaining sub-blocks are consumed so that the next record type is read from the
            // right place.
            while (block) {
                if (DGifGetExtensionNext(gif, &block) != GIF_OK)
                    return RefusePicture(error, "GIF picture truncated");
            }
            continue;
        }
        if (record != IMAGE_DESC_RECORD_TYPE)
            continue;
        if (DGifGetImageDesc(gif) != GIF_OK)
            return RefusePicture(error, "GIF frame header broken");
        const GifImageDesc& frame = gif->Image;
        const ColorMapObject* colors = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
        if (!colors)
            return RefusePicture(error, "GIF frame has no colour table");
        // The canvas is the logical screen, grown to hold a frame that is larger.
        int64_t width = std::max<int64_t>(gif->SWidth, int64_t(frame.Left) + frame.Width);
        int64_t height = std::max<int64_t>(gif->SHeight, int64_t(frame.Top) + frame.Height);
        if (!ImageSizeAllowed(width, height) || frame.Width <= 0 || frame.Height <= 0)
            return RefusePicture(error, "picture size out of range");
        bool hasTransparency = transparent != NO_TRANSPARENT_COLOR;
        uint32_t background = 0;
        // The screen's background colour fills the canvas only when the frame has no transparency
        // and the index lies within the global table; otherwise the fill is 0.
        if (!hasTransparency && gif->SColorMap && gif->SBackGroundColor >= 0 &&
            gif->SBackGroundColor < gif->SColorMap->ColorCount) {
            const GifColorType& c = gif->SColorMap->Colors[gif->SBackGroundColor];
            background = MakePixel(c.Red, c.Green, c.Blue);
        }
        // The frame's data starts at the reader's current position; the budget bounds it by the
        // frame's pixel count.
        reader.budget.StartFrame(reader.position, int64_t(frame.Width) * frame.Height);
        image.Reset(int(width), int(height), background);
        image.hasAlpha = hasTransparency;
        std::vector<GifPixelType> line(size_t(frame.Width));
        for (int y : RowOrder(frame.Height, frame.Interlace)) {
            if (DGifGetLine(gif, line.data(), frame.Width) != GIF_OK)
                return RefusePicture(error, reader.budget.Exceeded()
                                                ? std::string("GIF ") + reader.budget.Exceeded()
                                                : "GIF frame data truncated or broken");
            uint32_t* out = &image.At(frame.Left, frame.Top + y);
            for (int x = 0; x < frame.Width; ++x) {
                int index = line[size_t(x)];
                if (index == transparent) {
                    out[x] = 0;
                } else if (index < colors->ColorCount) {
                    const GifColorType& c = colors->Colors[index];
                    out[x] = MakePixel(c.Red, c.Green, c.Blue, hasTransparency ? 0xFF : 0);
                } else {
                    // An index beyond the colour table gets a fixed value instead of a read past
                    // Colors.
                    out[x] = hasTransparency ? 0xFF000000u : 0;
                }
            }
        }
        // Only the first frame is decoded; the rest of the file is never read.
        return true;
    }
}

} // namespace

bool DecodeGif(const void* data, size_t size, PixelImage& image, std::string* error) {
    MemoryReader reader{static_cast<const uint8_t*>(data), size, 0, {}};
    int code = 0;
    GifCloser closer{DGifOpen(&reader, ReadFromMemory, &code)};
    if (!closer.gif)
        return RefusePicture(error, std::string("not a GIF picture: ") + GifErrorString(code));
    PixelImage decoded;
    if (!ReadFirstFrame(closer.gif, reader, decoded, error))
        return false;
    // Decoding into a local image means a failure leaves the caller's image unchanged.
    image = std::move(decoded);
    return true;
}

} // namespace platform
