// The provider pick dialog's lines as the player reads them, top to bottom.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "screens/shell/MapPreview.h"
#include "screens/shell/ProviderPickDialog.h"

namespace providerpicktest {

// Collects the radio texts directly under the dialog's "prov" cluster and returns their texts
// ordered by vertical position; a null dialog or a missing cluster gives an empty vector.
inline std::vector<std::string> Lines(TProviderPickDialog* dialog)
{
    std::vector<std::string> out;
    auto* list = dialog ? dynamic_cast<TRadioTextCluster*>(dialog->FindSubView(MakeFourCC("prov"))) : nullptr;
    if (!list) return out;
    std::vector<TRadioText*> items;
    for (TView* v : list->fSubViews)
        if (auto* item = dynamic_cast<TRadioText*>(v)) items.push_back(item);
    // Subview order need not match screen order; lines at equal heights keep their subview order.
    std::stable_sort(items.begin(), items.end(),
                     [](const TRadioText* a, const TRadioText* b) { return a->fLocation.v < b->fLocation.v; });
    for (TRadioText* item : items) out.push_back(item->GetText());
    return out;
}

} // namespace providerpicktest
