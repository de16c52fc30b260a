// The listing of a resource module for maintainers and for users checking other data sets.
#include "tools/ModuleListing.h"

#include <sstream>

#include "platform/CDib.h"

namespace tools {

namespace {

// A named type is put in quotes and a numeric one gets "#", so a type named "10" can't be mistaken
// for type #10.
std::string TypeName(const os::ResKey& type)
{
    if (type.fIsName) return "\"" + type.fName + "\"";
    switch (type.fId) {
    case os::kResTypeBitmap: return "BITMAP";
    case os::kResTypeString: return "STRING";
    default: return "#" + std::to_string(type.fId);
    }
}

}  // namespace

std::string ListModule(const os::ResModule& module, bool withStrings)
{
    std::ostringstream out;
    out << module.Entries().size() << " resources\n";
    for (const os::ResEntry& e : module.Entries()) {
        out << TypeName(e.fType) << "\t" << e.fName.ToString() << "\tlang " << e.fLanguage << "\t" << e.fSize << " bytes";
        if (!e.fType.fIsName && e.fType.fId == os::kResTypeBitmap) {
            CDib dib;
            std::string why;
            // The bitmap is really loaded, so damage shows up here; it is written into the entry's
            // own line and the listing goes on.
            if (dib.LoadFromResource(e.fName, module, &why))
                out << "\t" << dib.GetSize().cx << " x " << dib.GetSize().cy << ", " << dib.Header().fBitCount << " bits";
            else
                out << "\tdamaged: " << why;
        }
        out << "\n";
        // String blocks are numbered from 1. A block id of 0 is skipped because the subtraction
        // below would wrap round to a huge id.
        if (withStrings && !e.fType.fIsName && e.fType.fId == os::kResTypeString && !e.fName.fIsName && e.fName.fId > 0) {
            for (uint32_t k = 0; k < os::kStringsPerBlock; ++k) {
                // With the usual 16 strings to a block, block 3 holds ids 32 to 47. Ids for which
                // the module gives no string get no line.
                const uint32_t id = (e.fName.fId - 1) * os::kStringsPerBlock + k;
                std::string s;
                if (module.GetString(id, s)) out << "\t" << id << "\t" << s << "\n";
            }
        }
    }
    return out.str();
}

}  // namespace tools
