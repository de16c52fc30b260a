// A screen's pane tree built from its template in a test: freed with the tree (a window closes first), and
// its panes' identifiers read as text.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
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

// The checks of single panes, kept apart so that tests with checks of their own are not confused by them.
namespace panes {

// One pane as a template should build it: its class, place, size and states.
struct PaneCase {
    const char* id;
    const char* cls;
    Point location, size;
    bool shown, enabled;
};

// The identifier of four characters given as text.
inline FourCC PaneId(const char* id)
{
    return (FourCC(uint8_t(id[0])) << 24) | (FourCC(uint8_t(id[1])) << 16) | (FourCC(uint8_t(id[2])) << 8) |
           FourCC(uint8_t(id[3]));
}

// Each pane is found below the root and is as the case says.
inline void ExpectPanes(TView* root, std::initializer_list<PaneCase> cases)
{
    for (const PaneCase& c : cases) {
        TView* view = root->FindSubView(PaneId(c.id));
        ASSERT_NE(view, nullptr) << c.id;
        EXPECT_EQ(view->GetRuntimeClass()->fClassName, std::string(c.cls)) << c.id;
        EXPECT_EQ(view->fLocation, c.location) << c.id;
        EXPECT_EQ(view->fSize, c.size) << c.id;
        EXPECT_EQ(view->fShown != 0, c.shown) << c.id;
        EXPECT_EQ(view->fEnabled != 0, c.enabled) << c.id;
    }
}

} // namespace panes

} // namespace templatetest
