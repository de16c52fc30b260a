// The movie reader: Ogg pages split into logical streams (libogg), Theora pictures (libtheoradec) and the
// Vorbis sound track (libvorbis).
#include "oslayer/MovieReader.h"

#include "oslayer/AudioMixer.h"

#include <ogg/ogg.h>
#include <theora/theoradec.h>
#include <vorbis/codec.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>

namespace os::video {

namespace {

// Splits an Ogg file into logical streams, keeps the packets of its first Theora stream and turns
// its first Vorbis stream into samples while the pages are still being read. Read does this in one
// pass, then checks the picture headers and allocates the decoder, so a MovieReader is built only
// once decoding can start. From then on NextFrame hands one stored packet at a time to the decoder
// and ConvertPicture rewrites the single picture buffer. Packets must go in file order, because a
// Theora picture may be coded as changes to earlier ones.
bool Fail(std::string* error, const char* why)
{
    if (error) *error = why;
    return false;
}

// The sound track: Vorbis headers, then each packet decoded and converted as it comes.
class SoundTrack {
public:
    SoundTrack()
    {
        vorbis_info_init(&fInfo);
        vorbis_comment_init(&fComment);
    }
    ~SoundTrack()
    {
        // The block and the DSP state exist only after the third header was accepted, so they are
        // cleared only then. The DSP state refers to fInfo, which is why fInfo goes last.
        if (fDecoding) {
            vorbis_block_clear(&fBlock);
            vorbis_dsp_clear(&fDsp);
        }
        vorbis_comment_clear(&fComment);
        vorbis_info_clear(&fInfo);
    }
    SoundTrack(const SoundTrack&) = delete;
    SoundTrack& operator=(const SoundTrack&) = delete;

    // False once the track has proved unusable; the movie then stays silent.
    bool Take(ogg_packet& packet, std::vector<int16_t>& out)
    {
        if (fBroken) return false;
        // A Vorbis stream starts with three header packets: identification, comments and
        // codebooks. The packet that completes the third also sets up the decoder; sound starts
        // with the fourth.
        if (fHeaders < 3) {
            if (vorbis_synthesis_headerin(&fInfo, &fComment, &packet) != 0) return Break(out);
            if (++fHeaders < 3) return true;
            // Checked before the decoder and the converter are built, as both the converter and
            // the size of fFrames depend on these two values.
            if (fInfo.channels < 1 || fInfo.channels > 8 || fInfo.rate < 1 || fInfo.rate > 192000)
                return Break(out);
            if (vorbis_synthesis_init(&fDsp, &fInfo) != 0) return Break(out);
            vorbis_block_init(&fDsp, &fBlock);
            fDecoding = true;
            fConverter = std::make_unique<audio::RateConverter>(int(fInfo.rate), fInfo.channels);
            return true;
        }
        // A sound packet that fails to decode is left out and the track goes on. Break is reached
        // only from the header phase, so later damage does not silence the movie.
        if (vorbis_synthesis(&fBlock, &packet) == 0) vorbis_synthesis_blockin(&fDsp, &fBlock);
        float** pcm = nullptr;
        // At 22050 samples a second, 600 seconds make a limit of 13,230,000 samples.
        const size_t limit = size_t(kMaxMovieSoundSeconds * audio::kSampleRate);
        for (int n = vorbis_synthesis_pcmout(&fDsp, &pcm); n > 0; n = vorbis_synthesis_pcmout(&fDsp, &pcm)) {
            // The decoder gives one array per channel; the converter gets them interleaved, so
            // sample i of channel c lands at i * channels + c.
            fFrames.resize(size_t(n) * size_t(fInfo.channels));
            for (int i = 0; i < n; ++i)
                for (int c = 0; c < fInfo.channels; ++c) {
                    // Decoded Vorbis can overshoot full scale, and a float outside the range of
                    // int16_t must not be cast. After clamping, 1.0 becomes 32767 and -1.0 becomes
                    // -32767.
                    const float v = std::clamp(pcm[c][i], -1.0f, 1.0f);
                    fFrames[size_t(i) * size_t(fInfo.channels) + size_t(c)] = int16_t(v * 32767.0f);
                }
            // Tells the decoder that these samples are used up; without it the next
            // vorbis_synthesis_pcmout would return them again and the loop would not end. It is
            // called past the limit too, where only the conversion is skipped.
            vorbis_synthesis_read(&fDsp, n);
            if (out.size() < limit) fConverter->Convert(fFrames, out);
        }
        // The last block converted may run past the limit, so the excess is cut off here.
        if (out.size() > limit) out.resize(limit);
        return true;
    }

private:
    bool Break(std::vector<int16_t>& out)
    {
        fBroken = true;
        out.clear();
        return false;
    }

    vorbis_info fInfo{};
    vorbis_comment fComment{};
    vorbis_dsp_state fDsp{};
    vorbis_block fBlock{};
    int fHeaders = 0;
    bool fDecoding = false;
    bool fBroken = false;
    std::unique_ptr<audio::RateConverter> fConverter;
    std::vector<int16_t> fFrames;
};

// One logical stream of the file and what it turned out to carry.
struct Stream {
    // Settled by the stream's first packet and not changed afterwards.
    enum class Kind { kUnknown, kPictures, kSound, kOther };
    ogg_stream_state fState{};
    Kind fKind = Kind::kUnknown;
};

// The colour sums can leave the byte range through rounding: Y 82, Cb 90, Cr 240, a pure red,
// gives 256 for red, which would wrap to 0 without the clamp.
uint8_t Clamp255(int v)
{
    return uint8_t(std::clamp(v, 0, 255));
}

} // namespace

struct MovieReader::Impl {
    Impl()
    {
        th_info_init(&fInfo);
        th_comment_init(&fComment);
    }
    ~Impl()
    {
        if (fDecoder) th_decode_free(fDecoder);
        // Still null when reading ended before the setup header; th_setup_free accepts that.
        th_setup_free(fSetup);
        th_comment_clear(&fComment);
        th_info_clear(&fInfo);
    }

    bool Read(std::span<const uint8_t> bytes, std::string* error);
    bool TakePicturePacket(ogg_packet& packet, std::string* error);
    void ConvertPicture();

    th_info fInfo{};
    th_comment fComment{};
    th_setup_info* fSetup = nullptr;
    th_dec_ctx* fDecoder = nullptr;
    bool fPictureHeadersDone = false;
    std::vector<std::vector<uint8_t>> fPackets; // the picture packets after the headers, in order
    // Index of the next packet to decode. Packets before it have been emptied but keep their place
    // in fPackets, so the picture count stays the same during play.
    size_t fNext = 0;
    std::vector<uint32_t> fPicture;
    std::vector<int16_t> fSound;
};

bool MovieReader::Impl::TakePicturePacket(ogg_packet& packet, std::string* error)
{
    if (!fPictureHeadersDone) {
        // Positive means a header was taken, negative a bad one, and 0 that the headers are
        // complete and this packet is already picture data.
        const int r = th_decode_headerin(&fInfo, &fComment, &fSetup, &packet);
        if (r > 0) return true;
        if (r < 0) return Fail(error, "damaged picture headers");
        fPictureHeadersDone = true; // r == 0: the first picture packet, kept below
    }
    // The packet points into libogg's own buffer, which later pages may overwrite, so the bytes
    // are copied. Empty packets are kept too: in Theora they stand for a repeated picture and take
    // up time.
    fPackets.emplace_back(packet.packet, packet.packet + packet.bytes);
    return true;
}

bool MovieReader::Impl::Read(std::span<const uint8_t> bytes, std::string* error)
{
    if (bytes.size() > kMaxMovieBytes) return Fail(error, "too large for a movie");
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    std::map<int, Stream> streams;
    SoundTrack sound;
    int pictureSerial = -1, soundSerial = -1;
    bool soundUsable = true, ok = true;

    constexpr size_t kChunk = 65536;
    size_t fed = 0;
    ogg_page page;
    while (ok) {
        const int got = ogg_sync_pageout(&sync, &page);
        if (got < 0) continue; // bytes skipped to the next page
        if (got == 0) {
            if (fed >= bytes.size()) break;
            // Feeds the file in pieces, and only when libogg has no full page left: 150,000 bytes
            // go in as 65,536, 65,536 and 18,928.
            const size_t n = std::min(kChunk, bytes.size() - fed);
            char* buffer = ogg_sync_buffer(&sync, long(n));
            if (!buffer) break;
            std::copy_n(bytes.data() + fed, n, buffer);
            ogg_sync_wrote(&sync, long(n));
            fed += n;
            continue;
        }
        const int serial = ogg_page_serialno(&page);
        auto it = streams.find(serial);
        if (it == streams.end()) {
            // A stream is taken up only at its beginning-of-stream page. Pages of a stream whose
            // start was not seen, or that came after the limit was reached, are dropped.
            if (!ogg_page_bos(&page) || streams.size() >= kMaxMovieStreams) continue;
            it = streams.emplace(serial, Stream{}).first;
            // Initialised in its final place in the map, so the buffers libogg allocates belong to
            // one state and are cleared once below.
            ogg_stream_init(&it->second.fState, serial);
        }
        Stream& stream = it->second;
        // Skipped before ogg_stream_pagein, so the data of unused streams does not pile up in
        // memory.
        if (stream.fKind == Stream::Kind::kOther) continue;
        if (ogg_stream_pagein(&stream.fState, &page) != 0) continue;
        ogg_packet packet;
        for (int r = ogg_stream_packetout(&stream.fState, &packet); r != 0 && ok;
             r = ogg_stream_packetout(&stream.fState, &packet)) {
            if (r < 0) continue; // a gap: go on after it
            if (stream.fKind == Stream::Kind::kUnknown) {
                // A Theora identification header is the byte 0x80 followed by "theora". Only the
                // first such stream is used; a second one falls through to kOther.
                if (pictureSerial < 0 && th_packet_isheader(&packet) && packet.bytes >= 7 &&
                    packet.packet[0] == 0x80 && std::equal(packet.packet + 1, packet.packet + 7, "theora")) {
                    stream.fKind = Stream::Kind::kPictures;
                    pictureSerial = serial;
                } else if (soundSerial < 0 && vorbis_synthesis_idheader(&packet)) {
                    stream.fKind = Stream::Kind::kSound;
                    soundSerial = serial;
                } else {
                    stream.fKind = Stream::Kind::kOther;
                    break;
                }
            }
            // The two kinds fail differently: a bad picture header sets ok to false and ends both
            // loops, while a bad sound track just gets no more packets.
            if (stream.fKind == Stream::Kind::kPictures)
                ok = TakePicturePacket(packet, error);
            else if (stream.fKind == Stream::Kind::kSound && soundUsable)
                soundUsable = sound.Take(packet, fSound);
        }
    }
    // Comes before the checks below, so each of their early returns leaves libogg's memory already
    // released.
    for (auto& [serial, stream] : streams) ogg_stream_clear(&stream.fState);
    ogg_sync_clear(&sync);
    if (!soundUsable) fSound.clear();
    if (!ok) return false;
    if (pictureSerial < 0) return Fail(error, "no Theora pictures");
    // The last header fills fSetup, so a file with complete headers and no picture packet passes
    // here and opens as a movie of zero pictures.
    if (!fPictureHeadersDone && !fSetup) return Fail(error, "the picture headers are cut short");
    const th_info& i = fInfo;
    // The shown picture is a window into the coded frame at pic_x, pic_y. It must lie wholly
    // inside, as ConvertPicture reads the planes at that offset.
    if (i.pic_width < 1 || i.pic_height < 1 || i.pic_width > uint32_t(kMaxMovieSide) ||
        i.pic_height > uint32_t(kMaxMovieSide) || i.frame_width > uint32_t(kMaxMovieSide) + 16 ||
        i.frame_height > uint32_t(kMaxMovieSide) + 16 || i.pic_x + i.pic_width > i.frame_width ||
        i.pic_y + i.pic_height > i.frame_height)
        return Fail(error, "a picture size out of bounds");
    // Tested before the division here, which also covers the one in FramesPerSecond.
    if (i.fps_numerator == 0 || i.fps_denominator == 0) return Fail(error, "no frame rate");
    const double rate = double(i.fps_numerator) / double(i.fps_denominator);
    if (rate < kMinFramesPerSecond || rate > kMaxFramesPerSecond) return Fail(error, "a frame rate out of bounds");
    if (i.pixel_fmt != TH_PF_420 && i.pixel_fmt != TH_PF_422 && i.pixel_fmt != TH_PF_444)
        return Fail(error, "an unknown pixel format");
    fDecoder = th_decode_alloc(&fInfo, fSetup);
    if (!fDecoder) return Fail(error, "the picture decoder refuses the headers");
    fPicture.assign(size_t(i.pic_width) * i.pic_height, 0xFF000000u);
    return true;
}

// Y'CbCr (BT.601, studio range) to RGB for the shown part of the frame.
void MovieReader::Impl::ConvertPicture()
{
    // The planes point into the decoder's own memory and cover the coded frame, not just the shown
    // part.
    th_ycbcr_buffer planes;
    if (th_decode_ycbcr_out(fDecoder, planes) != 0) return;
    // Bit 0 of the format means full horizontal colour resolution and bit 1 full vertical. 4:2:0
    // (0) halves both, 4:2:2 (2) halves only the width, and 4:4:4 (3) halves neither.
    const int xShift = (fInfo.pixel_fmt & 1) ? 0 : 1;
    const int yShift = (fInfo.pixel_fmt & 2) ? 0 : 1;
    const int width = int(fInfo.pic_width), height = int(fInfo.pic_height);
    const int left = int(fInfo.pic_x), top = int(fInfo.pic_y);
    for (int y = 0; y < height; ++y) {
        const int fy = y + top;
        if (fy >= planes[0].height || (fy >> yShift) >= planes[1].height || (fy >> yShift) >= planes[2].height)
            break;
        // Rows are stepped by stride, which may be larger than the plane's width.
        const unsigned char* rowY = planes[0].data + ptrdiff_t(fy) * planes[0].stride;
        const unsigned char* rowCb = planes[1].data + ptrdiff_t(fy >> yShift) * planes[1].stride;
        const unsigned char* rowCr = planes[2].data + ptrdiff_t(fy >> yShift) * planes[2].stride;
        uint32_t* out = fPicture.data() + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x) {
            const int fx = x + left;
            if (fx >= planes[0].width || (fx >> xShift) >= planes[1].width) break;
            // Fixed-point arithmetic scaled by 256; the 128 added below rounds before the shift.
            // White, with Y 235 and neutral colour, gives 298 * 219 + 128 = 65390, and shifted
            // right by 8 that is 255.
            const int c = 298 * (int(rowY[fx]) - 16);
            const int d = int(rowCb[fx >> xShift]) - 128;
            const int e = int(rowCr[fx >> xShift]) - 128;
            const uint8_t r = Clamp255((c + 409 * e + 128) >> 8);
            const uint8_t g = Clamp255((c - 100 * d - 208 * e + 128) >> 8);
            const uint8_t b = Clamp255((c + 516 * d + 128) >> 8);
            out[x] = 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | b;
        }
    }
}

MovieReader::MovieReader(std::unique_ptr<Impl> impl) : fImpl(std::move(impl)) {}
// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares that type.
MovieReader::~MovieReader() = default;

std::unique_ptr<MovieReader> MovieReader::Open(std::span<const uint8_t> bytes, std::string* error)
{
    auto impl = std::make_unique<Impl>();
    if (!impl->Read(bytes, error)) return nullptr;
    // The constructor is private, so make_unique cannot reach it.
    return std::unique_ptr<MovieReader>(new MovieReader(std::move(impl)));
}

std::unique_ptr<MovieReader> MovieReader::OpenFile(const std::string& path, std::string* error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Fail(error, "cannot be opened");
        return nullptr;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // The size is checked before the buffer is allocated, so an oversized file costs no memory.
    if (size < 0 || uint64_t(size) > kMaxMovieBytes) {
        Fail(error, "too large for a movie");
        return nullptr;
    }
    in.seekg(0);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        Fail(error, "cannot be read");
        return nullptr;
    }
    return Open(bytes, error);
}

int MovieReader::Width() const
{
    return int(fImpl->fInfo.pic_width);
}

int MovieReader::Height() const
{
    return int(fImpl->fInfo.pic_height);
}

double MovieReader::FramesPerSecond() const
{
    return double(fImpl->fInfo.fps_numerator) / double(fImpl->fInfo.fps_denominator);
}

size_t MovieReader::FrameCount() const
{
    return fImpl->fPackets.size();
}

size_t MovieReader::FramesRead() const
{
    return fImpl->fNext;
}

bool MovieReader::NextFrame()
{
    Impl& m = *fImpl;
    if (m.fNext >= m.fPackets.size()) return false;
    std::vector<uint8_t>& data = m.fPackets[m.fNext];
    ogg_packet packet{};
    packet.packet = data.data();
    packet.bytes = long(data.size());
    packet.granulepos = -1;
    packet.packetno = ogg_int64_t(m.fNext) + 3;
    // Moves on before decoding, so a packet that fails is not tried again and still counts as one
    // picture of the movie's length.
    ++m.fNext;
    if (th_decode_packetin(m.fDecoder, &packet, nullptr) == 0) m.ConvertPicture();
    // A repeated picture (TH_DUPFRAME) or a damaged one shows what was shown before.
    data = {}; // decoded once; the memory goes back
    return true;
}

const std::vector<uint32_t>& MovieReader::Picture() const
{
    // The same buffer is rewritten in place by NextFrame, so a caller that needs to keep a picture
    // must copy it.
    return fImpl->fPicture;
}

const std::vector<int16_t>& MovieReader::Sound() const
{
    return fImpl->fSound;
}

} // namespace os::video
