// The resource manager: modules, the picture cache, the game palette and the string lists.
#include "platform/ResourceMgr.h"

#include <algorithm>
#include <cstdio>

#include "oslayer/BoxQuote.h"
#include "oslayer/Fs.h"
#include "oslayer/ReadAccess.h"
#include "platform/QuickDraw.h"

// Opens resource modules into four picture slots and one string slot, and hands out pictures by
// number from a reference-counted cache. A request looks in the cache first and then through the
// modules; a picture found there enters two maps, one by number that owns the record and one by
// bitmap pointer, and the two must change together. The palette is itself made from a cached
// picture, and blank bitmaps take their colours from it. Once connected, the drawing layer works
// through two hooks on the same cache, so its references count alongside those of direct callers.
CResourceMgr* gResourceMgr = nullptr;

namespace {

os::Palette ToGfxPalette(const LogPalette& log)
{
    os::Palette palette;
    // The smaller of the two sizes wins, so colours beyond the fixed array are dropped and a short
    // palette reads no entry past its end.
    palette.fCount = int32_t(std::min<size_t>(log.fEntries.size(), palette.fEntries.size()));
    for (int32_t i = 0; i < palette.fCount; ++i) {
        const PaletteEntry& e = log.fEntries[size_t(i)];
        palette.fEntries[size_t(i)] = {e.fRed, e.fGreen, e.fBlue, 0};
    }
    return palette;
}

}  // namespace

std::string MissingFileMessage(std::string_view path)
{
    return "A file required by the program, '" + os::ShortenForBox(path) + "', is missing.";
}

std::string RefusedFileMessage(std::string_view path)
{
    return "A file required by the program, '" + os::ShortenForBox(path) +
           "', is there but cannot be read: it is damaged, too large or not a plain file.";
}

std::string ForbiddenFileMessage(std::string_view path)
{
    return "A file required by the program, '" + os::ShortenForBox(path) +
           "', may not be read: the system denies this user permission to read it or its folder.";
}

std::string UnreadableFileMessage(std::string_view path)
{
    // An empty name (a language that names no module) names no file: it would resolve to the game folder.
    if (path.empty()) return MissingFileMessage(path);
    // Permission is tested before existence, because a file inside a folder this user cannot enter
    // may look missing to an existence test.
    if (os::ReadForbidden(path)) return ForbiddenFileMessage(path);
    return os::PathExists(path) ? RefusedFileMessage(path) : MissingFileMessage(path);
}

CResourceMgr::~CResourceMgr()
{
    // The hooks capture this object and must be gone before its maps are. A manager that never
    // connected leaves the hooks of another one alone.
    if (fConnected) SetPictureHooks(nullptr, nullptr);
    // Every picture goes, whatever its count, before the modules whose memory it may live in.
    fObjectMap.clear();
    // This destroys the records and their bitmaps. The map cleared before it held only raw
    // pointers to them.
    fIdMap.clear();
    for (auto& module : fPictureModules) module.reset();
    fStringModule.reset();
}

bool CResourceMgr::Fail(std::string_view path, std::string detail)
{
    fLastError = UnreadableFileMessage(path);
    fLastErrorDetail = std::move(detail);
    return false;
}

bool CResourceMgr::OpenPictureModule(std::string_view path, int32_t slot)
{
    if (slot < 0 || slot >= kNumPictureSlots) return Fail(path, "no such picture-module slot");
    fPictureModules[size_t(slot)].reset();
    auto module = std::make_unique<os::ResModule>();
    std::string why;
    if (!module->LoadFile(path, &why)) return Fail(path, why);
    // The module moves in only after a successful load, so a slot that is not null holds a loaded
    // module. GetDib relies on this and tests for null alone.
    fPictureModules[size_t(slot)] = std::move(module);
    return true;
}

bool CResourceMgr::OpenStringModule(std::string_view path)
{
    fStringModule.reset();
    auto module = std::make_unique<os::ResModule>();
    std::string why;
    if (!module->LoadFile(path, &why)) return Fail(path, why);
    fStringModule = std::move(module);
    return true;
}

void CResourceMgr::ClosePictureModule(int32_t slot)
{
    if (slot >= 0 && slot < kNumPictureSlots) fPictureModules[size_t(slot)].reset();
}

const os::ResModule* CResourceMgr::PictureModule(int32_t slot) const
{
    if (slot < 0 || slot >= kNumPictureSlots) return nullptr;
    return fPictureModules[size_t(slot)].get();
}

void CResourceMgr::GetString(std::string& out, int32_t id) const
{
    out.clear();
    // A negative number is turned away before the cast, which would make 4294967295 out of -1.
    if (!fStringModule || id < 0) return;
    fStringModule->GetString(uint32_t(id), out);
    if (out.size() > size_t(kStringBufferSize - 1)) out.resize(size_t(kStringBufferSize - 1));
}

void CResourceMgr::GetIndString(std::string& out, int32_t list, int32_t index) const
{
    out.clear();
    // The sum is made in 64 bits, since a large list number times 100 would overflow 32. List
    // 10004, index 3 gives 1000403. The index is not held below 100: list 10000, index 100 gives
    // 1000100, which is entry 0 of list 10001.
    const int64_t id = int64_t(list) * kStringsPerList + index;
    if (!fStringModule || id < 0 || id > int64_t(os::kMaxStringId)) return;
    fStringModule->GetString(uint32_t(id), out);
    if (out.size() > size_t(kIndStringBufferSize - 1)) out.resize(size_t(kIndStringBufferSize - 1));
}

CDib* CResourceMgr::GetDib(int16_t id)
{
    // Each successful call adds a reference, on a hit as on a first load, so each needs its own
    // release.
    if (auto it = fIdMap.find(id); it != fIdMap.end()) {
        ++it->second->fRefCount;
        return it->second->fDib.get();
    }
    char name[16];
    std::snprintf(name, sizeof name, "%d.BMP", int(id));
    auto dib = std::make_unique<CDib>();
    // A named picture anywhere beats a numbered one anywhere; within each search the slots go in order.
    const os::ResKey keys[2] = {os::ResKey::Name(name), os::ResKey::Id(uint16_t(id))};
    bool found = false;
    // The key is the outer loop, so for picture 5 a "5.BMP" in the last slot is taken before a
    // resource numbered 5 in the first.
    for (const os::ResKey& key : keys) {
        for (const auto& module : fPictureModules) {
            if (!module || !module->Find(os::ResKey::Id(os::kResTypeBitmap), key)) continue;
            std::string why;
            // A damaged picture ends the whole search: later slots are not tried, and nothing is
            // cached, so the next request starts again.
            if (!dib->LoadFromResource(key, *module, &why)) {
                fLastErrorDetail = "picture " + std::to_string(id) + " in '" + module->Path() + "' is damaged: " + why;
                return nullptr;
            }
            found = true;
            break;
        }
        if (found) break;
    }
    if (!found) return nullptr;
    auto rec = std::make_unique<PictureRec>();
    rec->fId = id;
    rec->fDib = std::move(dib);
    rec->fRefCount = 1;
    // The bitmap stays at this address when its record moves into the map, so the pointer can
    // serve both as the caller's handle and as the key of the object map.
    CDib* result = rec->fDib.get();
    fObjectMap[result] = rec.get();
    fIdMap[id] = std::move(rec);
    return result;
}

CDib* CResourceMgr::MakeBlankDib(int16_t id, int32_t width, int32_t height, bool pattern)
{
    auto dib = std::make_unique<CDib>(width, height, 8);
    if (!dib->HasHeader()) return nullptr;
    // This may load picture 950 and release it again, so the cache can change here. The lookup for
    // the blank's own number comes only afterwards.
    dib->SetColorTable(GetPaletteEntries());
    dib->BuildPalette();
    dib->MakeSection();
    uint8_t* bits = dib->Bits();
    const size_t size = dib->ImageSize();
    uint8_t counter = 0;
    for (size_t i = 0; i < size; ++i) {
        if (!pattern) {
            // The bytes count 0 to 255 and start over, so byte 256 is 0 again.
            bits[i] = uint8_t(i % 256);
            continue;
        }
        const size_t r = size - i - 1;  // bytes after this one
        // True when r modulo 16 is 6, 7 or 12 to 15. In a 16-byte image bytes 0 to 3 get 0 to 3,
        // bytes 4 to 7 are transparent, bytes 8 and 9 get 4 and 5, and the last six are
        // transparent. The counter wraps after 255.
        bits[i] = ((r & 4) && ((r & 2) || (r & 8))) ? counter++ : kPaletteIndexTransparent;
    }
    // A number already cached keeps its picture and gains a reference; the bitmap just made is
    // dropped, whatever size or pattern was asked for.
    if (auto it = fIdMap.find(id); it != fIdMap.end()) {
        ++it->second->fRefCount;
        return it->second->fDib.get();
    }
    auto rec = std::make_unique<PictureRec>();
    rec->fId = id;
    rec->fDib = std::move(dib);
    rec->fRefCount = 1;
    CDib* result = rec->fDib.get();
    fObjectMap[result] = rec.get();
    fIdMap[id] = std::move(rec);
    return result;
}

void CResourceMgr::RetainDibById(int16_t id)
{
    if (auto it = fIdMap.find(id); it != fIdMap.end()) ++it->second->fRefCount;
}

void CResourceMgr::Release(PictureRec* rec)
{
    if (--rec->fRefCount > 0) return;
    // The object map goes first because its key is read from the record, which the next line
    // destroys. The caller's pointer to the record dangles after that.
    fObjectMap.erase(rec->fDib.get());
    fIdMap.erase(rec->fId);  // deletes the record and its bitmap
}

void CResourceMgr::ReleaseDibById(int16_t id)
{
    if (auto it = fIdMap.find(id); it != fIdMap.end()) Release(it->second.get());
}

void CResourceMgr::ReleaseDib(const CDib* dib)
{
    // The pointer is only a key here, so null or a bitmap that is not cached is simply not found
    // and nothing happens.
    if (auto it = fObjectMap.find(dib); it != fObjectMap.end()) Release(it->second);
}

int32_t CResourceMgr::RefCount(int16_t id) const
{
    auto it = fIdMap.find(id);
    return it == fIdMap.end() ? 0 : it->second->fRefCount;
}

CGamePalette* CResourceMgr::GetPalette()
{
    // The object is made once and kept, so the returned pointer is not null and stays good for the
    // manager's lifetime. HasPalette() tells whether it has colours yet.
    if (!fPalette) fPalette = std::make_unique<CGamePalette>();
    // Tried again while it has no colours: a palette asked for before the modules opened must not stay grey.
    if (!fPalette->HasPalette()) {
        if (CDib* dib = GetDib(kPalettePicture)) {
            fPalette->Init(*dib);
            // Gives back the reference GetDib took, so picture 950 leaves the cache unless someone
            // else holds it.
            ReleaseDib(dib);
            if (fConnected && fPalette->HasPalette()) SetGamePalette(ToGfxPalette(*fPalette->GetLogPalette()));
        }
    }
    return fPalette.get();
}

const LogPalette& CResourceMgr::GetPaletteEntries()
{
    const CGamePalette* palette = GetPalette();
    if (palette->GetLogPalette()) return *palette->GetLogPalette();
    // Filled once and then reused. GetPalette runs first on each call, so the ramp gives way as
    // soon as the real palette loads.
    if (fFallbackPalette.fEntries.empty()) {
        fFallbackPalette.fEntries.resize(256);
        for (int i = 0; i < 256; ++i) {
            const uint8_t grey = uint8_t(255 - i);  // 0 white to 255 black, as the drawing layer reads them
            fFallbackPalette.fEntries[size_t(i)] = {grey, grey, grey, 0};
        }
    }
    return fFallbackPalette;
}

uint32_t CResourceMgr::ToPaletteRGB(uint32_t colour)
{
    // A top byte of 1 marks a palette index, and other colours pass unchanged. With entry 5 being
    // red 10, green 20, blue 30, 0x01000005 becomes 0x021E140A. The palette is not loaded here, so
    // until GetPalette has succeeded an index comes back as it was.
    if ((colour & 0xFF000000u) != 0x01000000u) return colour;
    if (!fPalette || !fPalette->GetLogPalette()) return colour;
    const auto& entries = fPalette->GetLogPalette()->fEntries;
    const uint32_t index = colour & 0xFFFFu;
    if (index >= entries.size()) return colour;
    const PaletteEntry& e = entries[index];
    return 0x02000000u | e.fRed | (uint32_t(e.fGreen) << 8) | (uint32_t(e.fBlue) << 16);
}

void CResourceMgr::ConnectDrawingLayer()
{
    // From now on GetPalette installs a palette it loads later; one loaded already is installed at
    // the end of this method.
    fConnected = true;
    SetPictureHooks(
        [this](int16_t id) -> std::shared_ptr<const os::Image> {
            CDib* dib = GetDib(id);
            // A number no module holds: the 66 by 66 blank cached under it, so every picture of that number
            // (and a later GetDib) shares the one blank and its reference count.
            if (!dib) dib = MakeBlankDib(id, kBlankPictureSize, kBlankPictureSize, false);
            if (!dib) return nullptr;
            os::Image image = dib->WrapImage();
            if (image.IsEmpty()) {
                // The caller gets no picture and so has nothing to release; the reference must be
                // given back here.
                ReleaseDib(dib);
                return nullptr;
            }
            // A picture of a module is drawn in place and keeps the module's memory alive; a picture of its
            // own (a blank one) is copied, since its bits go with the last reference.
            struct Held {
                // Members are destroyed in reverse order, so the image goes before the memory it
                // points into.
                std::shared_ptr<std::vector<uint8_t>> fMemory;
                os::Image fImage;
            };
            if (auto memory = dib->ModuleMemory()) {
                auto held = std::make_shared<Held>(Held{std::move(memory), std::move(image)});
                // The returned pointer addresses the image but shares ownership of the whole
                // holder, so the module's memory lives as long as any copy of it.
                return std::shared_ptr<const os::Image>(held, &held->fImage);
            }
            return std::make_shared<const os::Image>(image);
        },
        [this](int16_t id) { ReleaseDibById(id); });
    if (fPalette && fPalette->HasPalette()) SetGamePalette(ToGfxPalette(*fPalette->GetLogPalette()));
}
