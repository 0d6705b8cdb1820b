/*
 * Encodes a generated sine tone as Vorbis and writes it to disk as an Ogg stream, reporting
 * whether every step it checks succeeded. The three Vorbis header packets go out first, then
 * samples pass in blocks through the encoder, the bitrate stage and the Ogg stream, and writePage
 * puts each finished page in the file. The page carrying the end-of-stream mark ends the main
 * loop.
 */
#include "support/OggWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace support {

namespace {
bool writePage(FILE* f, const ogg_page& page) {
    return std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), f) ==
               static_cast<size_t>(page.header_len) &&
           std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), f) ==
               static_cast<size_t>(page.body_len);
}
}  // namespace

bool writeToneOgg(const std::string& path, double seconds, int sampleRate, int channels, double frequency) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, sampleRate, 0.1f) != 0) {
        vorbis_info_clear(&vi);
        std::fclose(f);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1);

    ogg_packet header, comment, code;
    vorbis_analysis_headerout(&vd, &vc, &header, &comment, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comment);
    ogg_stream_packetin(&os, &code);
    ogg_page page;
    // Flushing forces the headers out even though they don't fill a page, so the audio starts on a
    // fresh page as Ogg Vorbis requires.
    bool ok = true;
    while (ogg_stream_flush(&os, &page) != 0) ok = ok && writePage(f, page);

    const long total = std::lround(seconds * sampleRate);
    const long block = 1024;
    long done = 0;
    bool eos = false;
    while (!eos) {
        // One second at 44100 Hz gives 43 blocks of 1024, one of 68, then n = 0.
        long n = std::min(block, total - done);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (long i = 0; i < n; ++i) {
                // The phase comes from the absolute sample index, so the wave runs on without a
                // click between blocks.
                float s =
                    0.3f * static_cast<float>(std::sin(2 * M_PI * frequency * double(done + i) / sampleRate));
                for (int c = 0; c < channels; ++c) buffer[c][i] = s;
            }
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            done += n;
        } else {
            // Writing zero samples tells the encoder that the input has ended; without it no
            // end-of-stream page would appear.
            vorbis_analysis_wrote(&vd, 0);
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &page) != 0) {
                    // After a failed write nothing more is written, but encoding goes on until the
                    // last page.
                    ok = ok && writePage(f, page);
                    if (ogg_page_eos(&page)) eos = true;
                }
            }
        }
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    // fclose comes first in the test so the file is closed even after a failure, and its result
    // catches errors in the final buffered write.
    return std::fclose(f) == 0 && ok;
}

}  // namespace support
