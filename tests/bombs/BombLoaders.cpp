#include "BombLoaders.h"

#include "knclientUI05/CodecBindings.h"
#include "knclientUI05/DirectWave.h"
#include "knclientUI05/KNBitmap.h"
#include "knclientUI05/KnClientPublic.h"
#include "kngif/gif89.h"
#include "platform/display/Display.h"
#include "platform/images/Picture.h"
#include "platform/resources/Resource.h"
#include "platform/sound/MidiSynth.h"
#include "platform/sound/Sound.h"
#include "platform/system/Profile.h"
#include "platform/system/Registry.h"
#include "platform/system/Trace.h"
#include "platform/window/Wnd.h"
#include "sprite/GameLayout.h"
#include "sprite/GifImage.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace bombs {

namespace {

using platform::kIniCost;
using platform::kMidiCost;
using platform::kPictureCost;
using platform::kSoundCost;

bool Taken(HGDIOBJ object) {
    return object && DeleteObject(object);
}

// The case's bytes, for the readers that take memory.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Takes frames as bitmaps from `next` (a reader's GetNextFrame or
// GetNextImage) until it gives none, deleting each; its last result.
template <typename Next> int EveryBitmap(Next next) {
    int result, left, top, width, height, disposal, delay;
    HBITMAP bitmap;
    HPALETTE palette;
    BOOL transparent;
    COLORREF key;
    while ((result = next(&left, &top, &width, &height, &bitmap, &transparent, &key, &palette,
                          &disposal, &delay)) == 1) {
        DeleteObject(bitmap);
        DeleteObject(palette);
    }
    return result;
}

// Reads the GIF codec library class's raw frames to the end. It says "no
// frame" both at the end and for a refused one: true when no refusal was
// traced (a refused picture is not read again).
bool EveryRawFrame(CKNGifTga& gif, const platform::TraceCapture& refusals) {
    while (gif.GetNextRawFrameData()) {
    }
    return refusals.Lines().empty();
}

// Taken when its section names read back.
bool Ini(const std::string& path) {
    char names[256] = {};
    return GetPrivateProfileString(nullptr, nullptr, "", names, sizeof names, path.c_str()) > 0;
}

const Loader kLoaders[] = {
    {"knbitmap-bmp", kPictureCost,
     [](const std::string& path) { return bool(CKNBitmap().LoadBmpFile(path.c_str(), 0, 0, 0)); }},
    {"knbitmap-dib", kPictureCost,
     [](const std::string& path) {
         const std::string bytes = Bytes(path);
         return bool(CKNBitmap().CreateFromDib(bytes.data(), bytes.size()));
     }},
    // The bitmap class's picture road: the platform's decoders, as the
    // theme's pictures take them too.
    {"picture", kPictureCost,
     [](const std::string& path) { return bool(CKNBitmap().LoadPictureFile(path.c_str())); }},
    {"bmp-data", kPictureCost,
     [](const std::string& path) {
         return Taken(LoadBmpFileOrResource(nullptr, path.c_str(), nullptr, 0));
     }},
    {"image-data", kPictureCost,
     [](const std::string& path) {
         return Taken(LoadImageFileOrResource(nullptr, path.c_str(), nullptr, 0));
     }},
    {"gif-or-bmp", kPictureCost,
     [](const std::string& path) {
         return Taken(LoadGifOrBmpFileOrResource(nullptr, path.c_str(), nullptr, 0));
     }},
    {"loadimage", kPictureCost,
     [](const std::string& path) {
         return Taken(LoadImage(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
     }},
    // Every frame of an animation, as the sprites draw it.
    {"gif-image", kPictureCost,
     [](const std::string& path) { return bool(CGifImage().Load(path.c_str(), FALSE)); }},
    // Every frame through the library's exported decoder, as a program that
    // plays an animation takes them: as raw records, then again from the start
    // as bitmaps; taken when the bitmaps reached the end of the picture.
    {"gif89-frames", kPictureCost,
     [](const std::string& path) {
         CKNGif89 gif;
         if (gif.LoadFromFile(path.c_str()) != 0)
             return false;
         while (GifFrameRecord* record = gif.GetNextFrameRecord())
             GifFreeFrameRecord(record);
         gif.Rewind();
         return EveryBitmap([&](auto... out) { return gif.GetNextFrame(out...); }) == 2;
     }},
    // Every frame through the GIF codec library's class as bitmaps, then
    // again from the start as raw frames: taken when both read to the end.
    {"giftga-frames", kPictureCost,
     [](const std::string& path) {
         platform::TraceCapture refusals(platform::TraceChannel::kFiles);
         CKNGifTga gif;
         if (gif.LoadFile(path.c_str()) != 0)
             return false;
         EveryBitmap([&](auto... out) { return gif.GetNextImage(out...); });
         if (!refusals.Lines().empty())
             return false;
         gif.Reset();
         return EveryRawFrame(gif, refusals);
     }},
    // The same class's raw frames alone, from the first, as a program that
    // draws the frames itself takes them: what the bitmaps would refuse
    // first reaches this road too.
    {"giftga-raw-frames", kPictureCost,
     [](const std::string& path) {
         platform::TraceCapture refusals(platform::TraceChannel::kFiles);
         CKNGifTga gif;
         return gif.LoadFile(path.c_str()) == 0 && EveryRawFrame(gif, refusals);
     }},
    {"tga", kPictureCost,
     [](const std::string& path) {
         void* tga = CallLoadTGAFile(path.c_str());
         const bool taken = tga && Taken(CallCreateBitmapFromTGA(tga));
         CallCloseTGAHandle(tga);
         return taken;
     }},
    {"cursor", kPictureCost,
     [](const std::string& path) {
         const bool animated = path.ends_with(".ani");
         HANDLE shape = LoadImage(nullptr, path.c_str(), animated ? IMAGE_CURSOR : IMAGE_ICON, 0, 0,
                                  LR_LOADFROMFILE);
         return shape && DestroyIcon(static_cast<HICON>(shape));
     }},
    // Started, so that a wave is converted for the mixer.
    {"sound-buffer", kSoundCost,
     [](const std::string& path) {
         platform::SoundBuffer sound;
         return sound.LoadFromFile(path) && sound.Play(false);
     }},
    {"direct-wave", kSoundCost,
     [](const std::string& path) {
         CDirectWave wave;
         std::snprintf(wave.m_szName, sizeof wave.m_szName, "%s", path.c_str());
         if (!wave.LoadFile())
             return false;
         wave.Play(0);
         return bool(wave.IsPlaying());
     }},
    // Checked, started and a second of it played.
    {"midi", kMidiCost,
     [](const std::string& path) {
         const std::string bytes = Bytes(path);
         auto song = platform::MidiSequence::Load({bytes.begin(), bytes.end()}, nullptr);
         if (!song || !song->Start(0, false))
             return false;
         std::vector<int16_t> frames(2 * 1024);
         for (int block = 0; block < 44; ++block)
             song->Read(frames.data(), 1024);
         return true;
     }},
    {"ini", kIniCost, Ini},
    // The layout loads whatever its file holds; taken when the file was read.
    {"layout", kPictureCost,
     [](const std::string& path) { return CGameLayout().LoadFrom(path.c_str()) && Ini(path); }},
    // The file as the settings folder's registry; taken when its key "a" is there.
    {"registry", kIniCost,
     [](const std::string& path) {
         const auto folder = std::filesystem::path(path).parent_path() / "settings";
         std::filesystem::create_directories(folder);
         std::filesystem::copy_file(path, folder / "registry.txt",
                                    std::filesystem::copy_options::overwrite_existing);
         setenv("PELLOR_CONFIG_DIR", folder.c_str(), 1);
         HKEY key = nullptr;
         return RegOpenKeyEx(HKEY_CURRENT_USER, "a", 0, KEY_READ, &key) == ERROR_SUCCESS &&
                RegCloseKey(key) == ERROR_SUCCESS;
     }},
};

} // namespace

const Loader* FindLoader(const std::string& name) {
    for (const Loader& loader : kLoaders)
        if (name == loader.name)
            return &loader;
    return nullptr;
}

void PrepareLoaders() {
    platform::StartDisplay(platform::DisplayKind::Headless);
    platform::StartAudio(platform::AudioOutput::Null);
    static CWnd mainWindow;
    if (mainWindow.CreateEx(0, nullptr, "bombs", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr))
        AfxSetMainWnd(&mainWindow);
}

} // namespace bombs
