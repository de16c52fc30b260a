// The music and the movies of the data set. The music table (data/music.txt) names, for each track number the
// game plays ("Music/Track<nn>.ogg" of the game folder), a free track of a Debian package with its authors
// and licence; the movie table (data/movies.txt) names each movie the game plays ("Movies/<name>.ogv") by its
// pictures (art recipes, panned across and faded) and the track whose opening it sounds. Both are made only
// with the art packages; without them the game plays silently and the movies end at once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

class ArtSources;
class ArtBook;

// A line of data/music.txt: "TRACK PACKAGE FILE | TITLE | AUTHORS | LICENCE | USE".
struct MusicLine {
    int32_t fTrack = 0;
    std::string fPackage; // a package pattern of kArtPackages ("freecol", "wesnoth-*-music")
    std::string fFile;    // the file in the package, '*' matching within one path element
    std::string fTitle, fAuthors, fLicence, fUse;
};
bool ParseMusicTable(std::string_view text, const std::string& name, std::vector<MusicLine>& out,
                     std::string* error);

// A line of data/movies.txt: "NAME WIDTH HEIGHT SECONDS TRACK ; RECIPE ; RECIPE ...": the movie's size, its
// seconds per picture, the track of the music table it sounds (0 none), and the pictures in turn.
struct MovieLine {
    std::string fName;
    int32_t fWidth = 0, fHeight = 0, fSecondsEach = 0, fTrack = 0;
    std::vector<std::string> fRecipes;
};
bool ParseMovieTable(std::string_view text, const std::string& name, std::vector<MovieLine>& out,
                     std::string* error);

constexpr int kMovieFramesPerSecond = 15;

// What the media step made, for the notice: one paragraph per track and per movie.
struct MediaNotice {
    std::vector<std::string> fTracks;
    std::vector<std::string> fMovies;
    std::vector<std::string> fPackagesUsed; // package names the music came from
};

// Copies each track the packages hold (checked to decode) to Music/ and makes each movie into Movies/ of the
// game folder; a track or a picture that is missing is left out with a note. False only when a table is
// damaged or a file cannot be written.
bool BuildMedia(const std::string& sources, const std::string& gameFolder, const ArtSources& art,
                ArtBook& book, MediaNotice& notice, std::vector<std::string>* written,
                std::vector<std::string>* notes, std::string* error);

} // namespace tools
