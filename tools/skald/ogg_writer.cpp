/*
 * Packs interleaved 16-bit stereo samples into the bytes of a sound file, held in a string for the
 * caller to write. The compressed form passes chunks of samples through the Vorbis encoder, which
 * yields blocks and then packets, and the Ogg layer gathers those into pages that are copied out
 * as they fill. The plain form writes a header and then the samples.
 */
#include "ogg_writer.h"

#include <vorbis/vorbisenc.h>

namespace skald {

namespace {
// The page only points at memory the stream owns and reuses, so its bytes are copied at once.
void append(std::string& out, const ogg_page& page) {
    out.append(reinterpret_cast<const char*>(page.header), static_cast<std::size_t>(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), static_cast<std::size_t>(page.body_len));
}
}  // namespace

std::string encode_vorbis(const std::vector<std::int16_t>& pcm, double quality, std::uint32_t serial) {
    std::string out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 2, 44100, static_cast<float>(quality)) != 0) {
        vorbis_info_clear(&vi);
        return {};
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "skald");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    // The mask keeps the serial non-negative as an int: 0x80000005 becomes 5.
    ogg_stream_init(&os, static_cast<int>(serial & 0x7fffffff));
    ogg_packet header, comments, codebooks;
    // The three headers must go in first and in this order; the flush then closes their page, so
    // audio starts on a new one.
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&os, &page) != 0) append(out, page);

    const std::size_t frames = pcm.size() / 2, chunk = 4096;
    std::size_t done = 0;
    bool eos = false;
    while (!eos) {
        // 10000 frames go in as 4096, 4096, 1808 and then 0; that zero tells the encoder the input
        // has ended.
        std::size_t take = std::min(chunk, frames - done);
        if (take == 0) {
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(take));
            for (std::size_t i = 0; i < take; ++i) {
                buf[0][i] = static_cast<float>(pcm[2 * (done + i)] / 32768.0);
                buf[1][i] = static_cast<float>(pcm[2 * (done + i) + 1] / 32768.0);
            }
            vorbis_analysis_wrote(&vd, static_cast<int>(take));
            done += take;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet) != 0) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page) != 0) {
                    append(out, page);
                    if (ogg_page_eos(&page) != 0) eos = true;
                }
            }
        }
        // Sends out what is left and ends the loop if no page carried the end mark.
        if (take == 0 && !eos) {
            while (ogg_stream_flush(&os, &page) != 0) append(out, page);
            eos = true;
        }
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

std::string wav_bytes(const std::vector<std::int16_t>& pcm) {
    std::string b;
    auto u32 = [&](std::uint32_t v) {
        // Lowest byte first, whatever the machine's own order.
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](std::uint16_t v) {
        b.push_back(static_cast<char>(v & 0xff));
        b.push_back(static_cast<char>(v >> 8));
    };
    // One second is 88200 samples, or 176400 bytes; the RIFF size is then 176436, as it also
    // counts the 36 header bytes after it.
    auto data = static_cast<std::uint32_t>(pcm.size() * 2);
    b += "RIFF";
    u32(36 + data);
    b += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(2);
    u32(44100);
    u32(44100 * 4);
    u16(4);
    u16(16);
    b += "data";
    u32(data);
    for (std::int16_t s : pcm) u16(static_cast<std::uint16_t>(s));
    return b;
}

}  // namespace skald
