// A screen's pane tree built from its template in a test: freed with the tree (a window closes first), and
// its panes' identifiers read as text.
#pragma once

#include <memory>
#include <string>

#include "framework/TView.h"
#include "framework/TWindow.h"

namespace templatetest {

// The four characters of a pane identifier.
inline std::string IdText(FourCC id)
{
    std::string s(4, ' ');
    for (int i = 0; i < 4; ++i) s[size_t(i)] = char((id >> (24 - 8 * i)) & 0xFF);
    return s;
}

// The identifiers of a view's subviews in their order, joined by '|'.
inline std::string SubviewIds(const TView* view)
{
    std::string out;
    for (const TView* sub : view->fSubViews) out += (out.empty() ? "" : "|") + IdText(sub->fIdentifier);
    return out;
}

struct TreeDeleter {
    void operator()(TView* view) const
    {
        if (auto* window = dynamic_cast<TWindow*>(view))
            window->CloseAndFree();
        else if (view)
            view->Free();
    }
};
using Tree = std::unique_ptr<TView, TreeDeleter>;

} // namespace templatetest
