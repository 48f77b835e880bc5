/*
 * Decodes a JPEG, from memory or from the program's resources, into a 32-bit DIB section held by a
 * Picture. libjpeg reports trouble through callbacks, which jump back into Decode; it then returns
 * false, and FromJpeg releases the decoder and throws with libjpeg's message. Errors and warnings
 * alike end the decoding, so a picture is returned only when it was read without either.
 */
#include "Components.h"
#include "Application.h"
#include "base/Error.h"
#include "base/Text.h"

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

namespace ui {
namespace {

struct ErrorManager {
    jpeg_error_mgr pub;  // first, so that libjpeg's pointer to it is a pointer to the whole
    std::jmp_buf escape;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg requires that error_exit does not return. The text goes into err, which lives in the
// caller's frame of Decode and so outlasts the jump.
[[noreturn]] void Escape(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->escape, 1);
}

// libjpeg only warns about corrupt data and goes on, handing out a damaged picture.
void EscapeOnWarning(j_common_ptr cinfo, int level) {
    // Levels from 0 up are trace messages and are dropped.
    if (level < 0) Escape(cinfo);
}

// No object with a destructor lives in this frame: libjpeg leaves it by longjmp.
// The bitmap goes out through `bitmap` as soon as it exists, so the caller frees it either way.
bool Decode(jpeg_decompress_struct& cinfo, ErrorManager& err, const unsigned char* data, unsigned long size,
            HBITMAP* bitmap, int* width, int* height) {
    // Fills in the default handlers, so our own must be set after it; both come before
    // jpeg_create_decompress, which can already fail.
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = &Escape;
    err.pub.emit_message = &EscapeOnWarning;
    if (setjmp(err.escape)) return false;

    jpeg_create_decompress(&cinfo);
    // Keeps only the pointer, so data must stay in place until decoding ends.
    jpeg_mem_src(&cinfo, data, size);
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);

    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = static_cast<LONG>(cinfo.output_width);
    bi.bmiHeader.biHeight = -static_cast<LONG>(cinfo.output_height);  // top-down
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    *bitmap = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!*bitmap) {
        std::strcpy(err.message, "not enough memory for the picture");
        return false;
    }
    *width = static_cast<int>(cinfo.output_width);
    *height = static_cast<int>(cinfo.output_height);

    JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                 cinfo.output_width * 3, 1);
    while (cinfo.output_scanline < cinfo.output_height) {
        // Taken before the read, which advances output_scanline. Rows of 32-bit pixels have no
        // padding: with a width of 10, row 2 starts at pixel 20.
        auto* out = static_cast<std::uint32_t*>(bits) + static_cast<size_t>(cinfo.output_scanline) * cinfo.output_width;
        jpeg_read_scanlines(&cinfo, row, 1);
        const JSAMPLE* in = row[0];
        for (JDIMENSION x = 0; x < cinfo.output_width; ++x, in += 3)
            out[x] = 0xFF000000u | (std::uint32_t{in[0]} << 16) | (std::uint32_t{in[1]} << 8) | in[2];
    }
    jpeg_finish_decompress(&cinfo);
    return true;
}

} // namespace

Picture Picture::FromJpeg(const void* data, size_t size) {
    // Zeroed, so that jpeg_destroy_decompress finds a null memory manager and frees nothing if
    // creation failed early.
    jpeg_decompress_struct cinfo{};
    ErrorManager err{};
    HBITMAP bitmap = nullptr;
    int width = 0, height = 0;
    bool ok = Decode(cinfo, err, static_cast<const unsigned char*>(data), static_cast<unsigned long>(size), &bitmap,
                     &width, &height);
    jpeg_destroy_decompress(&cinfo);
    Picture p;
    // Handed over before the throw, so a half-decoded bitmap is freed with p.
    p.bitmap_.reset(bitmap);
    if (!ok) throw base::Exception(L"Повреждённый рисунок JPEG: " + base::Utf8ToWide(err.message));
    p.width_ = width;
    p.height_ = height;
    return p;
}

Picture Picture::FromJpegResource(int resourceId) {
    HINSTANCE module = App().Instance();
    HRSRC res = ::FindResourceW(module, MAKEINTRESOURCEW(resourceId), RT_RCDATA);
    HGLOBAL loaded = res ? ::LoadResource(module, res) : nullptr;
    const void* data = loaded ? ::LockResource(loaded) : nullptr;
    if (!data) throw base::Exception(L"Рисунок " + std::to_wstring(resourceId) + L" не найден в ресурсах программы");
    return FromJpeg(data, ::SizeofResource(module, res));
}

} // namespace ui
