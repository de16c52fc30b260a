// Modal message boxes: the SDL back end shows them; the headless back end records them and answers from a
// script, so tests can see the warnings the game gives.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace os {

enum class BoxKind { kInfo, kWarning, kError, kQuestion };

// Button sets, numbered as the host's message boxes number them.
enum BoxButtons : int {
    kBoxOk = 0,
    kBoxOkCancel = 1,
    kBoxAbortRetryIgnore = 2,
    kBoxYesNoCancel = 3,
    kBoxYesNo = 4,
    kBoxRetryCancel = 5
};

// Answers, numbered as the host numbers the pressed button.
enum BoxAnswer : int {
    kAnswerOk = 1,
    kAnswerCancel = 2,
    kAnswerAbort = 3,
    kAnswerRetry = 4,
    kAnswerIgnore = 5,
    kAnswerYes = 6,
    kAnswerNo = 7
};

// Shows the box and waits; returns the answer pressed (a BoxAnswer).
int ShowMessageBox(std::string_view title, std::string_view text, BoxKind kind, int buttons = kBoxOk);

// What the headless back end saw, oldest first. Only the latest kMaxRecordedBoxes are kept, so a long
// headless run that shows boxes all the time does not grow without end; a test or fuzz input that reads
// them clears the record first.
constexpr size_t kMaxRecordedBoxes = 1024;
struct ShownBox {
    std::string fTitle;
    std::string fText;
    BoxKind fKind;
    int fButtons; // BoxButtons
    int fAnswer;  // the answer given
};
const std::vector<ShownBox>& ShownMessageBoxes();
void ClearShownMessageBoxes(); // also drops answers still queued
// Queues the answer for the next headless box; with none queued the first button of the set is answered.
void QueueMessageBoxAnswer(int answer);

// The text as a box of the host shows it: lines longer than `width` characters broken at their last space
// before it (a word longer than the line stays whole on a line of its own); the text's own line breaks
// stay. The host's box lays the text out as given, on one line however long.
constexpr size_t kBoxLineWidth = 72;
std::string WrapBoxText(std::string_view text, size_t width = kBoxLineWidth);

} // namespace os
