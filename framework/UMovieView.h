// The movie view: the picture of a screen in which a movie plays. While it exists the sound effects are off
// and the music has faded out. This build has no video decoder, so every movie it is asked to open cannot
// open: the view stays empty and the caller moves on.
#pragma once

#include <string>

#include "framework/USmallViews.h"

// What plays a movie inside the view: none in this build (see above).
class MovieWindow {
public:
    bool Open(const std::string& path)
    {
        (void)path;
        return false;
    }
    bool Play() { return false; }
    bool Stop() { return false; }
    void Close() {}
};

class TMovieView : public TPicture {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    MovieWindow* fMovieWindow = nullptr; // owned; none until the view is part of its window

    // The effects go off and the music fades out; the frame's background becomes palette index 0.
    TMovieView();
    TMovieView(const TMovieView& other) : TPicture(other) { fMovieWindow = nullptr; }
    // The movie window closes; the frame's background goes back to index 95 and the effects come back on.
    ~TMovieView() override;

    void PostCreate(int32_t context) override;
    void Draw(const Rect& rect) override { (void)rect; } // the movie window paints itself
    // True when the movie opened; false without a movie window.
    virtual bool Open(const std::string& path);
    virtual void Play();
    virtual void Stop();
    bool HandleMouseDown(Point where, const MouseEventRec* event, int32_t b, int32_t c) override;
    TObject* Clone() const override { return new TMovieView(*this); }
};

void RegisterMovieViewClasses();
