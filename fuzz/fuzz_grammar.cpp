// Fuzz target: the grammar-table loader on arbitrary bytes, then every form of a few names through it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "oslayer/MessageBox.h"
#include "world/text/TLanguageMgr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    os::ClearShownMessageBoxes(); // what a message box of the last input left recorded
    TLanguageMgr mgr;
    mgr.LoadFromText(std::string_view(reinterpret_cast<const char*>(data), size));
    for (std::string_view name : {"mParis", " Lyon", "", "n", "(x", "\xff\xfe"}) {
        for (int form = 0; form < 256; ++form) (void)mgr.GetWordForm(name, char(form));
        (void)mgr.GetDisplayForm(name);
    }
    (void)mgr.AskNameClass("Name");
    return 0;
}
