// Message boxes: shown by the SDL back end, recorded and answered from a script everywhere else.
#include "oslayer/MessageBox.h"

#include "oslayer/BoxQuote.h"
#include "oslayer/WindowBackend.h"

#include <cstdint>
#include <deque>

namespace os {

namespace {

std::vector<ShownBox> gShownBoxes;
std::deque<int> gQueuedAnswers;

int FirstButton(int buttons)
{
    switch (buttons) {
    case kBoxAbortRetryIgnore:
        return kAnswerAbort;
    case kBoxYesNoCancel:
    case kBoxYesNo:
        return kAnswerYes;
    case kBoxRetryCancel:
        return kAnswerRetry;
    default:
        return kAnswerOk;
    }
}

} // namespace

int RecordMessageBox(std::string_view title, std::string_view text, BoxKind kind, int buttons)
{
    int answer = FirstButton(buttons);
    if (!gQueuedAnswers.empty()) {
        answer = gQueuedAnswers.front();
        gQueuedAnswers.pop_front();
    }
    if (gShownBoxes.size() >= kMaxRecordedBoxes)
        gShownBoxes.erase(gShownBoxes.begin(), gShownBoxes.begin() + kMaxRecordedBoxes / 2);
    gShownBoxes.push_back(ShownBox{std::string(title), std::string(text), kind, buttons, answer});
    return answer;
}

int ShowMessageBox(std::string_view title, std::string_view text, BoxKind kind, int buttons)
{
    // Without a back end (tools, tests of other layers) the box is recorded like a headless one.
    if (WindowBackend* backend = ActiveWindowBackend()) return backend->ShowBox(title, text, kind, buttons);
    return RecordMessageBox(title, text, kind, buttons);
}

std::string WrapBoxText(std::string_view text, size_t width)
{
    std::string out;
    size_t lineStart = 0; // where the line being filled starts in `out`
    size_t lastSpace = std::string::npos;
    for (const char c : text) {
        out += c;
        if (c == '\n') {
            lineStart = out.size();
            lastSpace = std::string::npos;
            continue;
        }
        if (c == ' ') lastSpace = out.size() - 1;
        if (out.size() - lineStart > width && lastSpace != std::string::npos) {
            out[lastSpace] = '\n';
            lineStart = lastSpace + 1;
            lastSpace = std::string::npos;
        }
    }
    return out;
}

std::string ShortenForBox(std::string_view given, size_t width)
{
    // A control byte would cut the box's text where the system reads a C string (a NUL), or break its lines:
    // it is shown as the two hex digits it is.
    std::string shown;
    for (const char c : given) {
        const auto byte = uint8_t(c);
        if (byte >= 0x20 && byte != 0x7F) {
            shown += c;
            continue;
        }
        constexpr char kHex[] = "0123456789ABCDEF";
        shown += "\\x";
        shown += kHex[byte >> 4];
        shown += kHex[byte & 15];
    }
    const std::string_view name = shown;
    constexpr std::string_view kCut = "...";
    if (name.size() <= width) return std::string(name);
    if (width <= kCut.size()) return std::string(kCut.substr(0, width));
    // A byte 10xxxxxx continues a UTF-8 character: a cut moves off it, so no character is split.
    const auto continues = [&name](size_t i) { return i < name.size() && (uint8_t(name[i]) & 0xC0) == 0x80; };
    const size_t keep = width - kCut.size();
    size_t head = keep / 2;
    while (head > 0 && continues(head)) --head;
    size_t tail = name.size() - (keep - keep / 2);
    while (tail < name.size() && continues(tail)) ++tail;
    return std::string(name.substr(0, head)) + std::string(kCut) + std::string(name.substr(tail));
}

const std::vector<ShownBox>& ShownMessageBoxes()
{
    return gShownBoxes;
}

void ClearShownMessageBoxes()
{
    gShownBoxes.clear();
    gQueuedAnswers.clear();
}

void QueueMessageBoxAnswer(int answer)
{
    gQueuedAnswers.push_back(answer);
}

} // namespace os
