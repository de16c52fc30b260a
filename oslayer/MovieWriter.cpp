// The movie writer: libtheoraenc for the pictures, libvorbisenc for the sound, libogg for the pages.
#include "oslayer/MovieWriter.h"

#include <theora/theoraenc.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <array>
#include <utility>

namespace os::video {

namespace {

// Encodes pictures and sound one after the other into lists of finished Ogg pages, each marked
// with the time it ends, and then merges the lists into one file. EncodeMovie checks the input and
// does the merging; EncodePictures and EncodeSound each run their encoder from headers to last
// page and release it before returning. The opening page of each stream goes into a list of its
// own, which is written first and never sorted. Other headers carry a negative time, so sorting
// puts them ahead of the data.
constexpr int kPictureSerial = 0x54414C31; // fixed stream numbers: the same input gives the same bytes
constexpr int kSoundSerial = 0x54414C32;
constexpr int kSoundRate = 22050;

bool Fail(std::string* error, const std::string& why)
{
    if (error) *error = why;
    return false;
}

// A page of one stream with the time at its end (seconds; headers before everything).
struct TimedPage {
    // Data pages have times from 0 up; -1 marks the remaining headers, so the sort in EncodeMovie
    // places them before the data.
    double fTime;
    int fStream; // 0 pictures, 1 sound: pictures first at equal times
    std::vector<uint8_t> fBytes;
};

// An ogg_page only points into the stream's buffers, which later libogg calls reuse, so header and
// body are copied out at once.
std::vector<uint8_t> PageBytes(const ogg_page& page)
{
    std::vector<uint8_t> bytes(page.header, page.header + page.header_len);
    bytes.insert(bytes.end(), page.body, page.body + page.body_len);
    return bytes;
}

// Y'CbCr 4:2:0 (BT.601, studio range) of the picture, placed at the picture offset of the coded frame.
struct Planes {
    std::vector<uint8_t> fY, fCb, fCr;
};

void ToPlanes(const std::vector<uint32_t>& argb, const th_info& info, Planes& p)
{
    const int fw = int(info.frame_width), fh = int(info.frame_height);
    const int w = int(info.pic_width), h = int(info.pic_height);
    const int px = int(info.pic_x), py = int(info.pic_y);
    // 16 and 128 are black in studio range. The halved sizes are exact because the frame's sides
    // are multiples of 16.
    p.fY.assign(size_t(fw) * size_t(fh), 16);
    p.fCb.assign(size_t(fw / 2) * size_t(fh / 2), 128);
    p.fCr.assign(size_t(fw / 2) * size_t(fh / 2), 128);
    // Positions outside the picture take the nearest edge pixel, so the padding continues the
    // picture instead of adding a hard edge. A 100-pixel width is coded as 112 with offset 6:
    // column 0 asks for x = -6 and gets pixel 0, column 111 asks for 105 and gets pixel 99.
    auto rgb = [&](int x, int y) {
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        const uint32_t c = argb[size_t(y) * size_t(w) + size_t(x)];
        return std::array<int, 3>{int(c >> 16 & 0xFF), int(c >> 8 & 0xFF), int(c & 0xFF)};
    };
    for (int y = 0; y < fh; ++y)
        for (int x = 0; x < fw; ++x) {
            const auto [r, g, b] = rgb(x - px, y - py);
            // Needs no clamp: the weights add up to 220, so white gives 16 + ((56100 + 128) >> 8)
            // = 235 and black gives 16.
            p.fY[size_t(y) * size_t(fw) + size_t(x)] = uint8_t(16 + ((66 * r + 129 * g + 25 * b + 128) >> 8));
        }
    for (int y = 0; y < fh / 2; ++y)
        for (int x = 0; x < fw / 2; ++x) {
            // One colour sample covers a 2 x 2 block, so the four pixels are averaged before the
            // conversion.
            int r = 0, g = 0, b = 0;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    const auto c = rgb(2 * x + dx - px, 2 * y + dy - py);
                    r += c[0];
                    g += c[1];
                    b += c[2];
                }
            r /= 4;
            g /= 4;
            b /= 4;
            const size_t at = size_t(y) * size_t(fw / 2) + size_t(x);
            // The weights in each of the two formulas add up to 0, so a grey pixel yields exactly
            // 128, meaning no colour.
            p.fCb[at] = uint8_t(std::clamp(128 + ((-38 * r - 74 * g + 112 * b + 128) >> 8), 0, 255));
            p.fCr[at] = uint8_t(std::clamp(128 + ((112 * r - 94 * g - 18 * b + 128) >> 8), 0, 255));
        }
}

// The pictures: the headers (the first alone on the first page) and a page list timed by granule.
bool EncodePictures(const MovieInput& input, std::vector<TimedPage>& firstPages, std::vector<TimedPage>& pages,
                    std::string* error)
{
    th_info info;
    th_info_init(&info);
    // Theora codes whole 16 x 16 blocks, so the sides are rounded up: 100 becomes 112, while 320
    // stays.
    info.frame_width = uint32_t((input.fWidth + 15) & ~15);
    info.frame_height = uint32_t((input.fHeight + 15) & ~15);
    info.pic_width = uint32_t(input.fWidth);
    info.pic_height = uint32_t(input.fHeight);
    // The offset is made even so that the 2 x 2 colour blocks line up with pixel pairs counted
    // from the picture's own corner.
    info.pic_x = ((info.frame_width - info.pic_width) / 2) & ~1u;
    info.pic_y = ((info.frame_height - info.pic_height) / 2) & ~1u;
    info.colorspace = TH_CS_UNSPECIFIED;
    info.pixel_fmt = TH_PF_420;
    // With no target bitrate the encoder works from the quality value.
    info.target_bitrate = 0;
    info.quality = std::clamp(input.fQuality, 0, 63);
    // The low 6 bits of a granule position count the pictures since the last key frame;
    // th_granule_time needs this split to work out a time.
    info.keyframe_granule_shift = 6;
    info.fps_numerator = uint32_t(input.fFramesPerSecond);
    info.fps_denominator = 1;
    info.aspect_numerator = 1;
    info.aspect_denominator = 1;
    th_enc_ctx* encoder = th_encode_alloc(&info);
    if (!encoder) {
        th_info_clear(&info);
        return Fail(error, "the picture encoder refuses the movie's size or rate");
    }
    ogg_stream_state stream;
    ogg_stream_init(&stream, kPictureSerial);
    th_comment comment;
    th_comment_init(&comment);
    ogg_packet packet;
    ogg_page page;
    bool first = true;
    while (th_encode_flushheader(encoder, &comment, &packet) > 0) {
        ogg_stream_packetin(&stream, &packet);
        // Flushing right after the first header forces it onto its own page, as Ogg requires. The
        // remaining headers are flushed after the loop, so picture data starts on a fresh page.
        if (first) {
            while (ogg_stream_flush(&stream, &page) != 0) firstPages.push_back({-2.0, 0, PageBytes(page)});
            first = false;
        }
    }
    while (ogg_stream_flush(&stream, &page) != 0) pages.push_back({-1.0, 0, PageBytes(page)});

    // A page on which no packet ends has no granule: it keeps the time of the page before it.
    double lastTime = 0.0;
    // Must see the pages in the order they are made, as it remembers the last known time. At 15
    // pictures a second, a page ending with the 30th picture gets 2.0.
    auto timeOf = [&](const ogg_page& p) {
        const ogg_int64_t granule = ogg_page_granulepos(&p);
        if (granule >= 0) lastTime = th_granule_time(encoder, granule);
        return lastTime;
    };
    Planes planes;
    std::vector<uint32_t> argb;
    bool ok = true;
    for (int i = 0; i < input.fFrameCount && ok; ++i) {
        // Reset for each picture, so whatever fDrawFrame leaves undrawn is black rather than left
        // over from the picture before. The callback must keep the vector's size, since ToPlanes
        // indexes it by width and height.
        argb.assign(size_t(input.fWidth) * size_t(input.fHeight), 0xFF000000u);
        input.fDrawFrame(i, argb);
        ToPlanes(argb, info, planes);
        th_ycbcr_buffer buffer;
        const int fw = int(info.frame_width), fh = int(info.frame_height);
        buffer[0] = {fw, fh, fw, planes.fY.data()};
        buffer[1] = {fw / 2, fh / 2, fw / 2, planes.fCb.data()};
        buffer[2] = {fw / 2, fh / 2, fw / 2, planes.fCr.data()};
        // Leaves the loop instead of returning, so the cleanup below still runs.
        if (th_encode_ycbcr_in(encoder, buffer) != 0) {
            ok = Fail(error, "the picture encoder refuses a picture");
            break;
        }
        // Tells the encoder that this is the final picture, so that its last packet is marked as
        // the end of the stream.
        const int last = i + 1 == input.fFrameCount ? 1 : 0;
        while (th_encode_packetout(encoder, last, &packet) > 0) ogg_stream_packetin(&stream, &packet);
        // Gives out only pages libogg considers full; the flush after the loop writes the rest.
        while (ogg_stream_pageout(&stream, &page) != 0)
            pages.push_back({timeOf(page), 0, PageBytes(page)});
    }
    while (ok && ogg_stream_flush(&stream, &page) != 0) pages.push_back({timeOf(page), 0, PageBytes(page)});
    // The encoder is freed only after the last flush, because timeOf still asks it for times.
    ogg_stream_clear(&stream);
    th_comment_clear(&comment);
    th_encode_free(encoder);
    th_info_clear(&info);
    return ok;
}

bool EncodeSound(const std::vector<int16_t>& sound, std::vector<TimedPage>& firstPages,
                 std::vector<TimedPage>& pages, std::string* error)
{
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, kSoundRate, 0.3f) != 0) {
        vorbis_info_clear(&info);
        return Fail(error, "the sound encoder refuses the sound track");
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, kSoundSerial);
    ogg_packet header, commentHeader, codeHeader, packet;
    ogg_page page;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    // The identification header must stand alone on the stream's first page, so it is flushed
    // before the other two are added.
    ogg_stream_packetin(&stream, &header);
    while (ogg_stream_flush(&stream, &page) != 0) firstPages.push_back({-2.0, 1, PageBytes(page)});
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    while (ogg_stream_flush(&stream, &page) != 0) pages.push_back({-1.0, 1, PageBytes(page)});
    double lastTime = 0.0;
    auto timeOf = [&](const ogg_page& p) {
        const ogg_int64_t granule = ogg_page_granulepos(&p);
        // A Vorbis granule counts samples: 44100 at 22050 a second is 2.0 seconds.
        if (granule >= 0) lastTime = double(granule) / kSoundRate;
        return lastTime;
    };
    // Takes out each block the encoder has ready and passes it through the bitrate stage, which
    // hands back the packets; that is why vorbis_analysis gets no packet of its own. It runs after
    // each write, including the closing one.
    auto drain = [&] {
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0)
                    pages.push_back({timeOf(page), 1, PageBytes(page)});
            }
        }
    };
    // Fed in small pieces so the encoder's buffer stays small: 2500 samples go in as 1024, 1024
    // and 452.
    for (size_t at = 0; at < sound.size(); at += 1024) {
        const size_t n = std::min<size_t>(1024, sound.size() - at);
        float** buffer = vorbis_analysis_buffer(&dsp, int(n));
        // Dividing by 32768 maps the whole int16_t range into -1.0 up to just below 1.0.
        for (size_t i = 0; i < n; ++i) buffer[0][i] = float(sound[at + i]) / 32768.0f;
        vorbis_analysis_wrote(&dsp, int(n));
        drain();
    }
    // Writing zero samples marks the end of the sound. Without it the encoder would hold back its
    // last blocks and the stream would lack its end mark.
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    while (ogg_stream_flush(&stream, &page) != 0) pages.push_back({timeOf(page), 1, PageBytes(page)});
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return true;
}

} // namespace

bool EncodeMovie(const MovieInput& input, std::vector<uint8_t>& out, std::string* error)
{
    // Nothing is added before both encoders have succeeded, so a false return leaves `out` empty.
    out.clear();
    // The upper limits of 2048 pixels and 120 pictures a second match those MovieReader accepts.
    if (input.fWidth < 2 || input.fHeight < 2 || input.fWidth > 2048 || input.fHeight > 2048 ||
        input.fFramesPerSecond < 1 || input.fFramesPerSecond > 120 || input.fFrameCount < 0 || !input.fDrawFrame)
        return Fail(error, "a movie of " + std::to_string(input.fWidth) + " x " + std::to_string(input.fHeight) +
                               " pixels at " + std::to_string(input.fFramesPerSecond) + " pictures a second");
    // The streams' first pages open the file (pictures first), then the other headers, then the data
    // pages of both in the order of their times.
    std::vector<TimedPage> firstPages, pages;
    // Pictures must be encoded first: firstPages is written in the order it was filled, and this
    // puts their opening page ahead of the sound's.
    if (!EncodePictures(input, firstPages, pages, error)) return false;
    if (!input.fSound.empty() && !EncodeSound(input.fSound, firstPages, pages, error)) return false;
    // The sort must be stable. Pages of one stream can share a time, such as the headers at -1 or
    // a page on which no packet ends, and they carry sequence numbers, so swapping them would look
    // like a gap to a reader.
    std::stable_sort(pages.begin(), pages.end(), [](const TimedPage& a, const TimedPage& b) {
        return a.fTime != b.fTime ? a.fTime < b.fTime : a.fStream < b.fStream;
    });
    for (const std::vector<TimedPage>* list : {&firstPages, &pages})
        for (const TimedPage& p : *list) out.insert(out.end(), p.fBytes.begin(), p.fBytes.end());
    return true;
}

} // namespace os::video
