/*
 * Checks JPEG decoding on a picture made in memory, so the good case needs no file or resource.
 * Four flat colours with slight noise are compressed by libjpeg, decoded by ui::Picture, and the
 * pixels are read straight from the resulting DIB section. The same bytes damaged in several ways
 * must each end in an exception with a message, after which the intact bytes must still decode.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "ui/Components.h"
#include "base/Error.h"

namespace {

struct Rgb { int r, g, b; };
// Quadrants of the 64×64 test picture, top-left, top-right, bottom-left, bottom-right.
constexpr Rgb kQuadrants[4] = {{220, 20, 20}, {20, 20, 220}, {20, 200, 20}, {230, 220, 20}};

// Encoded by libjpeg itself; a little noise gives the compressed scan some length.
std::vector<unsigned char> QuadrantJpeg() {
    const int w = 64, h = 64;
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    // The error manager has to be in place before jpeg_create_compress, which already reports
    // through it.
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    // Null and 0 tell libjpeg to allocate the buffer itself; it stays the caller's to release with
    // free.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = w;
    c.image_height = h;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set before; the quality comes after, or
    // this call would overwrite it.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 95, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<unsigned char> row(w * 3);
    // A fixed seed gives the same bytes on each run, so the flips of the corruption test hit the
    // same codes.
    unsigned seed = 1;
    while (c.next_scanline < c.image_height) {
        for (int x = 0; x < w; ++x) {
            // The row half gives 0 or 2, the column half 0 or 1: scanline 10, x = 40 gives 0 + 1,
            // the top-right colour.
            const Rgb& q = kQuadrants[(c.next_scanline < h / 2 ? 0 : 2) + (x < w / 2 ? 0 : 1)];
            seed = seed * 1103515245 + 12345;
            // From -5 to 5. The channels lie between 20 and 230, so the sums stay within 15 to 235
            // and the casts below cannot wrap.
            int noise = static_cast<int>((seed >> 16) % 11) - 5;
            row[x * 3] = static_cast<unsigned char>(q.r + noise);
            row[x * 3 + 1] = static_cast<unsigned char>(q.g + noise);
            row[x * 3 + 2] = static_cast<unsigned char>(q.b + noise);
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    // Copied after jpeg_finish_compress, which flushes the last bytes and sets the final pointer
    // and size.
    std::vector<unsigned char> bytes(out, out + size);
    jpeg_destroy_compress(&c);
    free(out);
    return bytes;
}

std::uint32_t PixelAt(const ui::Picture& p, int x, int y) {
    DIBSECTION dib{};
    // GetObject fills a whole DIBSECTION only for a bitmap that is a DIB section; for another it
    // returns the smaller BITMAP size, so this also checks the kind of bitmap.
    EXPECT_EQ(::GetObjectW(p.Bitmap(), sizeof(dib), &dib), int(sizeof(dib)));
    EXPECT_EQ(dib.dsBm.bmBitsPixel, 32);
    // At 32 bits a row has no padding, so the width serves as the row length. Row 0 is the first
    // in memory, which is the top one only in a top-down DIB.
    return static_cast<const std::uint32_t*>(dib.dsBm.bmBits)[y * dib.dsBm.bmWidth + x];
}

// Both ends are open: a difference of 29 passes, 30 does not.
bool Near(int a, int b) { return a > b - 30 && a < b + 30; }

} // namespace

TEST(Picture, DecodesJpegIntoTopDownDibWithItsColours) {
    auto bytes = QuadrantJpeg();
    ui::Picture p = ui::Picture::FromJpeg(bytes.data(), bytes.size());
    EXPECT_EQ(p.Width(), 64);
    EXPECT_EQ(p.Height(), 64);
    // The centres of the quadrants in the order of kQuadrants, 16 pixels from the nearest colour
    // border.
    const POINT probes[4] = {{16, 16}, {48, 16}, {16, 48}, {48, 48}};
    for (int i = 0; i < 4; ++i) {
        std::uint32_t px = PixelAt(p, probes[i].x, probes[i].y);
        EXPECT_EQ(px >> 24, 0xFFu) << "opaque";
        EXPECT_TRUE(Near((px >> 16) & 0xFF, kQuadrants[i].r) && Near((px >> 8) & 0xFF, kQuadrants[i].g) &&
                    Near(px & 0xFF, kQuadrants[i].b))
            << "quadrant " << i << ": " << std::hex << px;
    }
}

TEST(Picture, RefusesCorruptDataWithAnException) {
    const auto good = QuadrantJpeg();
    // Bytes flipped in the middle of the compressed scan, which starts after the SOS marker.
    // Not every flip shows (Huffman codes fall back into step); these make libjpeg lose its place.
    size_t scan = 0;
    while (scan + 1 < good.size() && !(good[scan] == 0xFF && good[scan + 1] == 0xDA)) ++scan;
    ASSERT_LT(scan + 1, good.size());
    auto flipped = good;
    size_t middle = (scan + good.size()) / 2;
    for (size_t i = middle; i < middle + 64; ++i) flipped[i] ^= 0x5A;
    // libjpeg only warns about bytes left over before the end marker.
    auto padded = good;
    // The end marker takes two bytes, so end() - 2 puts the extra ones right before it.
    padded.insert(padded.end() - 2, {0x12, 0x34, 0x56});
    struct Case { const char* name; std::vector<unsigned char> data; } cases[] = {
        {"flipped bytes", flipped},
        {"extra bytes before the end", padded},
        {"truncated", std::vector<unsigned char>(good.begin(), good.begin() + good.size() * 2 / 3)},
        {"headers only", std::vector<unsigned char>(good.begin(), good.begin() + 200)},
        {"not a JPEG", std::vector<unsigned char>{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}},
        {"empty", {}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ui::Picture::FromJpeg(c.data.data(), c.data.size());
            ADD_FAILURE() << "accepted";
        } catch (const base::Exception& e) {
            EXPECT_FALSE(e.Message().empty());
        }
    }
    // The process goes on decoding after the failures.
    EXPECT_EQ(ui::Picture::FromJpeg(good.data(), good.size()).Width(), 64);
}

TEST(Picture, MissingResourceIsAnException) {
    EXPECT_THROW(ui::Picture::FromJpegResource(4711), base::Exception);
}
