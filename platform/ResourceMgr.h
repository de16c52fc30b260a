// The resource manager: the picture and string modules, pictures found by number across four picture modules
// in a fixed order and kept in a reference-counted cache, the game palette, and texts by number or list.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "oslayer/ResMod.h"
#include "platform/CDib.h"
#include "platform/GamePalette.h"

// Picture-module slots, searched in this order: the language's, "Data/PictPaid.gob", the numbered wave
// module "Data/PictWv%d.gob", "Data/PictUniv.gob".
enum PictureSlot : int32_t {
    kSlotLanguagePictures = 0,
    kSlotPaidPictures = 1,
    kSlotWavePictures = 2,
    kSlotUniversalPictures = 3,
    kNumPictureSlots = 4
};

constexpr int16_t kPalettePicture = 950;      // its colour table is the game palette; also the splash
constexpr int32_t kStringBufferSize = 4096;   // GetString: at most 4095 characters
constexpr int32_t kIndStringBufferSize = 256; // GetIndString: at most 255 characters
constexpr int32_t kStringsPerList = 100;      // string list L entry n is string L x 100 + n
constexpr int32_t kBlankPictureSize = 66;     // the drawing layer's stand-in for a missing picture, square

// The game's text for a file it needs that is not there. Every one of these texts quotes the path shortened
// to fit a line of a message box (os::ShortenForBox).
std::string MissingFileMessage(std::string_view path);
// The text for a file it needs that is there but was refused (damaged, too large, or a pipe or a device).
std::string RefusedFileMessage(std::string_view path);
// The text for a file it needs that the system does not let this user read (its permissions, or those of a
// folder on the way to it).
std::string ForbiddenFileMessage(std::string_view path);
// Whichever of the three is true of `path` now.
std::string UnreadableFileMessage(std::string_view path);

class CResourceMgr {
public:
    // A picture of the cache: in both maps while it exists.
    struct PictureRec {
        int16_t fId = 0;
        std::unique_ptr<CDib> fDib;
        int32_t fRefCount = 0;
    };

    CResourceMgr() = default;
    ~CResourceMgr();
    CResourceMgr(const CResourceMgr&) = delete;
    CResourceMgr& operator=(const CResourceMgr&) = delete;

    // Modules. Both free what the slot held first; on failure the slot stays empty, false comes back and
    // LastError() holds the missing- or refused-file message (LastErrorDetail() says why, for the log).
    bool OpenPictureModule(std::string_view path, int32_t slot);
    bool OpenStringModule(std::string_view path);
    void ClosePictureModule(int32_t slot);
    const os::ResModule* PictureModule(int32_t slot) const;
    const os::ResModule* StringModule() const { return fStringModule.get(); }
    const std::string& LastError() const { return fLastError; }
    const std::string& LastErrorDetail() const { return fLastErrorDetail; }
    void TestHook() {}

    // Texts: an empty string when missing.
    void GetString(std::string& out, int32_t id) const;
    void GetIndString(std::string& out, int32_t list, int32_t index) const;

    // Pictures. GetDib's caller holds one reference; null when no module has the picture (or its bitmap is
    // damaged: LastErrorDetail() then says so).
    CDib* GetDib(int16_t id);
    CDib* MakeBlankDib(int16_t id, int32_t width, int32_t height, bool pattern);
    void RetainDibById(int16_t id);
    void ReleaseDibById(int16_t id);
    void ReleaseDib(const CDib* dib);
    int32_t RefCount(int16_t id) const;  // 0 when not cached
    size_t CachedCount() const { return fIdMap.size(); }

    // Palette: made from picture 950 on the first call; null when that picture has no colour table.
    CGamePalette* GetPalette();
    // The game palette's entries; a grey ramp stands in while there is no picture 950, so new bitmaps
    // still get 256 colours.
    const LogPalette& GetPaletteEntries();
    uint32_t ToPaletteRGB(uint32_t colour);

    // Makes this manager the drawing layer's source of pictures (GetPicture takes a reference, its release
    // gives it back) and of the game palette (installed as soon as picture 950 gave it). Start-up calls it
    // once; the destructor disconnects.
    void ConnectDrawingLayer();

private:
    void Release(PictureRec* rec);
    bool Fail(std::string_view path, std::string detail);

    std::unique_ptr<CGamePalette> fPalette;                               // made on first request
    std::unordered_map<int16_t, std::unique_ptr<PictureRec>> fIdMap;      // owns the records
    std::unordered_map<const CDib*, PictureRec*> fObjectMap;              // the same records by bitmap
    std::array<std::unique_ptr<os::ResModule>, kNumPictureSlots> fPictureModules;
    std::unique_ptr<os::ResModule> fStringModule;
    LogPalette fFallbackPalette;
    std::string fLastError;
    std::string fLastErrorDetail;
    bool fConnected = false;  // the drawing layer takes pictures and the palette from here
};

extern CResourceMgr* gResourceMgr;
