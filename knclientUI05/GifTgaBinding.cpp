/*
 * Binds the GIF/TGA codec library's exports by index and wraps them. CKNGifTga holds one open GIF
 * handle and an animation budget; the free functions forward TGA calls. An enum value is both an
 * export's index and its name's position in kGifTgaNames, so the two must stay in the same order.
 * kGifRequired, handed to CodecLibrary, separates the GIF entries from the TGA ones. A load resets
 * the budget and closes any previous handle. Each frame read runs the library call inside the
 * budget's Clock and then passes the frame to TakeFrame; once a frame is refused, later reads give
 * nothing until Reset or a new load.
 */
#include "knclientUI05/CodecBindings.h"

#include "knclientUI05/CodecLibraries.h"
#include "outside/KNGifTga.h"

namespace {

enum GifTgaExport {
    kGetNextRawFrameData,
    kGetGlobalColorIndexData,
    kGetGlobalColorIndexTotal,
    kGetNextImage,
    kGetImageSize,
    kCloseGifHandle,
    kLoadGifFromMem,
    kLoadGifFile,
    kReset,
    kCreateCurrentBmp,
    kGifRequired, // the TGA names after these may be missing
    // kLoadTGAFile shares kGifRequired's value, so the TGA indices follow the ten GIF ones without
    // a gap.
    kLoadTGAFile = kGifRequired,
    kLoadTgaFromMem,
    kCreateBitmapFromTGA,
    kCloseTGAHandle,
    kGetTgaWidth,
    kGetTgaHeight,
    kGetTgaPalNum,
    kGetTgaPixelDepth,
    kGetTgaGetImageData,
    kGetTgaGetImagePalData,
    kGetTgaGetImageAlphaData,
    kGifTgaExports
};

// Entries must stay in enum order; the static_assert below pins the count at 21, so adding an
// export means changing the enum, this list and the assert together.
const char* const kGifTgaNames[kGifTgaExports] = {"GetNextRawFrameData",
                                                  "GetGlobalColorIndexData",
                                                  "GetGlobalColorIndexTotal",
                                                  "GetNextImage",
                                                  "GetImageSize",
                                                  "CloseGifHandle",
                                                  "LoadGifFromMem",
                                                  "LoadGifFile",
                                                  "Reset",
                                                  "CreateCurrentBmp",
                                                  "LoadTGAFile",
                                                  "LoadTgaFromMem",
                                                  "CreateBitmapFromTGA",
                                                  "CloseTGAHandle",
                                                  "GetTgaWidth",
                                                  "GetTgaHeight",
                                                  "GetTgaPalNum",
                                                  "GetTgaPixelDepth",
                                                  "GetTgaGetImageData",
                                                  "GetTgaGetImagePalData",
                                                  "GetTgaGetImageAlphaData"};

// Casts the looked-up export to the given function pointer type, which must match the export's
// real signature.
template <typename Proc> Proc ExportOf(int index) {
    return reinterpret_cast<Proc>(GifTgaLibrary().Export(index));
}

static_assert(kGifTgaExports == 21);

// Loads the library when needed and calls a TGA export; 0 (or null, or
// nothing) when the library or that export is not there.
template <typename Proc, typename... Args> auto CallTga(int index, Args... args) {
    using Result = decltype(reinterpret_cast<Proc>(FARPROC())(args...));
    // Result is the export's return type, found in an unevaluated context; for a void export
    // Result() is a void expression, so the same template serves CallCloseTGAHandle.
    if (!GifTgaLibrary().Load())
        return Result();
    const Proc proc = ExportOf<Proc>(index);
    return proc ? proc(args...) : Result();
}

constexpr int kOpened = 0;
constexpr int kNotOpened = 3;
constexpr const char* kFrame = "GIF frame";

// The pixels a frame handed out holds (none for a size the library got wrong).
int64_t PixelsOf(int width, int height) {
    // The product is taken in 64 bits, so 70000 by 70000 gives 4900000000 instead of overflowing
    // int; a zero or negative side counts as no pixels.
    return width > 0 && height > 0 ? int64_t(width) * height : 0;
}

void Close(HGIFTGA& held) {
    // The handle is closed only when both the export and a handle exist, but held is cleared in
    // every case, so no later call uses it.
    if (auto close = ExportOf<CloseGifHandleProc>(kCloseGifHandle); close && held)
        close(held);
    held = nullptr;
}

int Opened(HGIFTGA& held, HGIFTGA gif) {
    // The previous picture is closed before the new handle is stored, even when the new load
    // failed, so a failed load leaves no picture open and gives kNotOpened.
    Close(held);
    held = gif;
    return gif ? kOpened : kNotOpened;
}

} // namespace

CodecLibrary& GifTgaLibrary() {
    // A function-local static, built on the first call and shared by the class and the TGA
    // functions.
    static CodecLibrary library("KNGIFTGA.dll", kGifTgaNames, kGifTgaExports, kGifRequired);
    return library;
}

CKNGifTga::~CKNGifTga() {
    Close(m_hGif);
}

int CKNGifTga::LoadFromMemory(const BYTE* data, DWORD size, BOOL withSignature) {
    if (!GifTgaLibrary().Load())
        return kNotOpened;
    // The budget starts fresh before opening, so the frames of a previous picture do not count
    // against this one.
    m_animation = platform::AnimationBudget();
    return Opened(m_hGif, ExportOf<LoadGifFromMemProc>(kLoadGifFromMem)(data, size, withSignature));
}

int CKNGifTga::LoadFile(LPCSTR path) {
    if (!GifTgaLibrary().Load())
        return kNotOpened;
    m_animation = platform::AnimationBudget();
    return Opened(m_hGif, ExportOf<LoadGifFileProc>(kLoadGifFile)(path));
}

int CKNGifTga::GetImageSize(int* width, int* height, int* backgroundIndex) {
    auto call = ExportOf<GetImageSizeProc>(kGetImageSize);
    // 0 stands both for a missing export and for no open picture.
    return call && m_hGif ? call(m_hGif, width, height, backgroundIndex) : 0;
}

HBITMAP CKNGifTga::CreateCurrentBmp() {
    auto call = ExportOf<CreateCurrentBmpProc>(kCreateCurrentBmp);
    // A frame refused past the animation's bounds is not handed out this way either.
    return call && m_hGif && !m_animation.Refused() ? call(m_hGif) : nullptr;
}

int CKNGifTga::GetGlobalColorIndexTotal(int* backgroundIndex) {
    auto call = ExportOf<GetGlobalColorIndexTotalProc>(kGetGlobalColorIndexTotal);
    return call && m_hGif ? call(m_hGif, backgroundIndex) : 0;
}

int CKNGifTga::GetGlobalColorIndexData(BYTE* buffer, int bufferSize) {
    auto call = ExportOf<GetGlobalColorIndexDataProc>(kGetGlobalColorIndexData);
    return call && m_hGif ? call(m_hGif, buffer, bufferSize) : 0;
}

// The library tells a frame's size only once it has read it: the frame that
// passes the animation's bounds is refused when it comes, and no frame is
// asked for after it.
const GifTgaRawFrame* CKNGifTga::GetNextRawFrameData() {
    auto call = ExportOf<GetNextRawFrameDataProc>(kGetNextRawFrameData);
    if (!call || !m_hGif || m_animation.Refused())
        return nullptr;
    const GifTgaRawFrame* frame = nullptr;
    {
        // The Clock is scoped to the library call alone, so it spans that call and not the
        // TakeFrame check after it.
        platform::AnimationBudget::Clock clock(m_animation);
        frame = call(m_hGif);
    }
    // A refused raw frame is withheld but nothing is freed here, unlike the bitmap and palette in
    // GetNextImage.
    return frame && m_animation.TakeFrame(kFrame, PixelsOf(frame->width, frame->height)) ? frame
                                                                                         : nullptr;
}

void CKNGifTga::Reset() {
    // The budget restarts only when the library's Reset actually ran, so with the export missing a
    // refusal stays in force.
    if (auto call = ExportOf<ResetProc>(kReset); call && m_hGif) {
        call(m_hGif);
        m_animation = platform::AnimationBudget();
    }
}

int CKNGifTga::GetNextImage(int* left, int* top, int* width, int* height, HBITMAP* bitmap,
                            BOOL* transparent, COLORREF* transparentColor, HPALETTE* palette,
                            int* disposal, int* delay) {
    auto call = ExportOf<GetNextImageProc>(kGetNextImage);
    if (!call || !m_hGif || m_animation.Refused())
        return 0;
    int result = 0;
    {
        platform::AnimationBudget::Clock clock(m_animation);
        result = call(m_hGif, left, top, width, height, bitmap, transparent, transparentColor,
                      palette, disposal, delay);
    }
    // A zero result passes straight through; width and height are read only after a non-zero
    // result, so callers must pass those pointers, and bitmap and palette, non-null.
    if (!result || m_animation.TakeFrame(kFrame, PixelsOf(*width, *height)))
        return result;
    // A refused frame's bitmap and palette were made for the caller, so they are deleted here and
    // the outputs cleared; the other outputs keep the refused frame's values.
    if (*bitmap)
        DeleteObject(*bitmap);
    if (*palette)
        DeleteObject(*palette);
    *bitmap = nullptr;
    *palette = nullptr;
    return 0;
}

void* CallLoadTGAFile(LPCSTR file) {
    return CallTga<LoadTGAFileProc>(kLoadTGAFile, file);
}

void* CallLoadTgaFromMem(const BYTE* data, DWORD size) {
    return CallTga<LoadTgaFromMemProc>(kLoadTgaFromMem, data, size);
}

HBITMAP CallCreateBitmapFromTGA(void* tga) {
    return CallTga<CreateBitmapFromTGAProc>(kCreateBitmapFromTGA, tga);
}

void CallCloseTGAHandle(void* tga) {
    CallTga<CloseTGAHandleProc>(kCloseTGAHandle, tga);
}

int CallGetTgaWidth(void* tga) {
    // Width, height, palette count and depth share GetTgaNumberProc and differ only in the export
    // index.
    return CallTga<GetTgaNumberProc>(kGetTgaWidth, tga);
}

int CallGetTgaHeight(void* tga) {
    return CallTga<GetTgaNumberProc>(kGetTgaHeight, tga);
}

int CallGetTgaPalNum(void* tga) {
    return CallTga<GetTgaNumberProc>(kGetTgaPalNum, tga);
}

int CallGetTgaPixelDepth(void* tga) {
    return CallTga<GetTgaNumberProc>(kGetTgaPixelDepth, tga);
}

const BYTE* CallGetTgaGetImageData(void* tga) {
    // The bytes come from inside the library's handle and are not copied, so they are read before
    // CallCloseTGAHandle.
    return CallTga<GetTgaBytesProc>(kGetTgaGetImageData, tga);
}

const BYTE* CallGetTgaGetImagePalData(void* tga) {
    return CallTga<GetTgaBytesProc>(kGetTgaGetImagePalData, tga);
}

const BYTE* CallGetTgaGetImageAlphaData(void* tga) {
    return CallTga<GetTgaBytesProc>(kGetTgaGetImageAlphaData, tga);
}
