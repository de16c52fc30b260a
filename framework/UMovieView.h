// The movie view: the picture of a screen in which a movie plays. While it exists the sound effects are off
// and the music has faded out. Its movie window shows the movie (Ogg Theora pictures with their sound) in
// the view's rectangle and tells the host window when it stops, at its end or on a click or a key; a movie
// that cannot open leaves the view empty and the caller moves on.
#pragma once

#include <memory>
#include <string>

#include "framework/USmallViews.h"
#include "oslayer/MoviePlayer.h"

// What plays a movie inside the view: a movie window of the host window that holds the view.
class MovieWindow {
public:
    // The window whose messages get the movie's mode, and the frame rectangle the movie shows in.
    MovieWindow(os::TargetId parent, const os::IntRect& area);
    bool Open(const std::string& path);
    bool Play();
    bool Stop();
    void Close();

private:
    os::video::MoviePlayer fPlayer;
    os::IntRect fArea;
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
    using TView::Open;
    virtual bool Open(const std::string& path);
    virtual void Play();
    virtual void Stop();
    bool HandleMouseDown(Point where, const MouseEventRec* event, int32_t b, int32_t c) override;
    TObject* Clone() const override { return new TMovieView(*this); }

private:
    void MakeMovieWindow();
};

void RegisterMovieViewClasses();
