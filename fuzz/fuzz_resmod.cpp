// Fuzz target: arbitrary bytes as a resource module (every bitmap and string in it taken as the game takes
// them), as a BMP file (in memory and through the archive) and as a packed bitmap.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "oslayer/Archive.h"
#include "oslayer/MessageBox.h"
#include "oslayer/ResMod.h"
#include "platform/CDib.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    os::ClearShownMessageBoxes(); // what a message box of the last input left recorded
    std::vector<uint8_t> bytes(data, data + size);
    os::ResModule module;
    if (module.Load(bytes)) {
        for (const os::ResEntry& e : module.Entries()) {
            if (!e.fType.fIsName && e.fType.fId == os::kResTypeBitmap) {
                CDib dib;
                if (dib.LoadFromResource(e.fName, module)) {
                    CDib copy(dib);
                    dib.MakeOutline(-1);
                    dib.FlipRows();
                    CDib target(8, 8, 8);
                    target.MakeSection();
                    dib.CopyTo(target, 0, 0, 4, 4, 2, 2, 16);
                }
            }
            if (!e.fType.fIsName && e.fType.fId == os::kResTypeString && !e.fName.fIsName && e.fName.fId > 0 &&
                e.fName.fId <= 0xFFFF) {
                std::string s;
                for (uint32_t k = 0; k < os::kStringsPerBlock; ++k) module.GetString((e.fName.fId - 1) * 16 + k, s);
            }
        }
    }
    CDib bmp;
    if (bmp.ReadBmp(bytes)) {
        bmp.MakeOutline(0);
        bmp.OutlineMask();
        bmp.WriteBmp();
    }
    {
        os::MemoryArchiveFile file(bytes);
        os::Archive ar(file, os::Archive::Mode::kLoad);
        CDib archived;
        archived.ReadFromArchive(ar);
    }
    CDib packed;
    if (packed.LoadFromPackedDib(bytes, nullptr)) packed.MakeOutline(-1);
    return 0;
}
