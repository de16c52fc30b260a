// The host of a framework window shown on its own (a dialog, a floating panel, a message box): a child
// surface over the game view with styles from the window's kind, painting the window's tree, passing mouse
// messages to it and obeying the framework's show, hide and destroy requests.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ViewHost.h"

// Window styles as the host numbers them.
constexpr uint32_t WS_CHILD_CLIPSIBLINGS = 0x44000000;
constexpr uint32_t WS_KIND_NOT_ZERO = 0x00020000; // added for every raw kind but 0
constexpr uint32_t WS_CAPTION = 0x00C00000;
constexpr uint32_t WS_BORDER = 0x00800000;
constexpr uint32_t WS_DLGFRAME = 0x00400000;
constexpr uint32_t WS_VSCROLL = 0x00200000;
constexpr uint32_t WS_HSCROLL = 0x00100000;
constexpr uint32_t WS_SYSMENU = 0x00080000;
constexpr uint32_t WS_THICKFRAME = 0x00040000;
constexpr uint32_t WS_POPUP = 0x80000000;
constexpr uint32_t WS_EX_TOPMOST = 0x00000008;
constexpr uint32_t WS_EX_TOOLWINDOW = 0x00000080;

struct McWindowStyle {
    uint32_t fStyle = 0;
    uint32_t fExStyle = 0;
    bool fKnownKind = true; // false: the kind is not in the table (an internal check is reported)
};
// The styles of a framework window's host from its kind (bit 3 ignored) and its flags.
McWindowStyle StyleForWindowKind(int32_t kind, bool titleBarFlag, bool stayOnTopFlag);

class CMcWindow : public CHostWindow {
public:
    // Creates the surface at once over the game view, at the top of its siblings (hidden until shown).
    explicit CMcWindow(HostedView* window);
    ~CMcWindow() override; // a window still attached gets CloseAndFree

    bool IsMcWindow() const override { return true; }
    HostedView* HostedTree() const override { return fWindow; }
    // Forgets the window without telling it (the window is being freed and deletes this host itself).
    void Detach() { fWindow = nullptr; }
    // Moves the surface so that the window's corner stands at the location over the game view.
    void MoveTo(Point location);

    // The caption a host with WS_CAPTION shows: its title, a close box with WS_SYSMENU, dragged over the
    // game view.
    static os::CaptionSpec CaptionFor(const McWindowStyle& style, const std::string& title);
    static constexpr int32_t kCaptionFontHeight = 12;

protected:
    intptr_t WindowProc(const os::Message& message) override;

private:
    HostedView* fWindow = nullptr; // none after the window asked for its destruction
    McWindowStyle fStyle;
};
