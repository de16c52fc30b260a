// The Ogg Vorbis writer of the tests.
#include "tests/support/OggFixture.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>

namespace testsupport {

namespace {

// libogg keeps a page's header and body in separate buffers, so they go out back to back; a short
// write of either gives false.
bool WritePage(std::FILE* file, const ogg_page& page)
{
    return std::fwrite(page.header, 1, size_t(page.header_len), file) == size_t(page.header_len) &&
           std::fwrite(page.body, 1, size_t(page.body_len), file) == size_t(page.body_len);
}

} // namespace

// Samples pass through the analysis state into blocks, blocks into packets, packets into pages,
// and pages into the file. A failed page write clears ok, which ends the loops but still reaches
// the clean-up.
bool WriteOggTone(const std::string& path, int rate, int channels, double seconds, double frequency)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    vorbis_info info;
    vorbis_info_init(&info);
    bool ok = vorbis_encode_init_vbr(&info, channels, rate, 0.1f) == 0;
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
    ogg_page page;
    ogg_packet packet;
    if (ok) {
        vorbis_analysis_init(&dsp, &info);
        vorbis_block_init(&dsp, &block);
        ogg_stream_init(&stream, 1);
        ogg_packet header, commentHeader, codeHeader;
        vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
        ogg_stream_packetin(&stream, &header);
        ogg_stream_packetin(&stream, &commentHeader);
        // The three headers must lead the stream in this order. Flushing them, rather than waiting
        // for a full page, lets the audio begin on a fresh page as Vorbis requires.
        ogg_stream_packetin(&stream, &codeHeader);
        while (ok && ogg_stream_flush(&stream, &page) != 0) ok = WritePage(file, page);
        // The fraction is dropped: 0.5 seconds at 22050 gives 11025 frames, sent as ten chunks of
        // 1024 and one of 785.
        const long frames = long(seconds * rate);
        long written = 0;
        bool ended = false;
        while (ok && !ended) {
            const long chunk = std::min<long>(1024, frames - written);
            if (chunk > 0) {
                float** buffer = vorbis_analysis_buffer(&dsp, int(chunk));
                for (long i = 0; i < chunk; ++i) {
                    // Time counts from the start of the tone, not of the chunk, so the wave runs
                    // on unbroken across chunks.
                    const double t = double(written + i) / rate;
                    const float v = float(0.5 * std::sin(2.0 * std::numbers::pi * frequency * t));
                    for (int c = 0; c < channels; ++c) buffer[c][i] = v;
                }
                vorbis_analysis_wrote(&dsp, int(chunk));
                written += chunk;
            } else {
                // Zero samples tell the encoder that the input is over, so it marks its last
                // packet as the end of the stream.
                vorbis_analysis_wrote(&dsp, 0);
            }
            while (vorbis_analysis_blockout(&dsp, &block) == 1) {
                vorbis_analysis(&block, nullptr);
                vorbis_bitrate_addblock(&block);
                while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                    ogg_stream_packetin(&stream, &packet);
                    while (ok && ogg_stream_pageout(&stream, &page) != 0) {
                        ok = WritePage(file, page);
                        if (ogg_page_eos(&page)) ended = true;
                    }
                }
            }
            if (chunk <= 0 && !ended) {
                // Whatever is left after the end of the stream was marked.
                while (ok && ogg_stream_flush(&stream, &page) != 0) ok = WritePage(file, page);
                // The flush above does not look for the end mark, so the loop is ended here.
                ended = true;
            }
        }
        // The info goes last, because the analysis state refers to it.
        ogg_stream_clear(&stream);
        vorbis_block_clear(&block);
        vorbis_dsp_clear(&dsp);
    }
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    // The file is closed even after a failure, and an error while closing also gives false.
    return std::fclose(file) == 0 && ok;
}

} // namespace testsupport
