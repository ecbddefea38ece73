#include "JpegDecode.h"

#include "ExifOrientation.h"
#include "Pixels.h"

#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE and size_t first

#include <jpeglib.h>
#include <jerror.h>

namespace engine {

namespace {

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

void ErrorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    std::longjmp(err->jump, 1);
}
void IgnoreMessage(j_common_ptr, int) {}
void NoOutput(j_common_ptr) {}

// Everything the decode touches lives here, outside the frame that calls setjmp, so nothing
// that a longjmp skips needs destroying and no local changes value across it.
struct Decode {
    ErrorManager err{};
    jpeg_decompress_struct cinfo{};
    bool created = false;
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    PictureSink* sink = nullptr;
    std::size_t libraryMemory = 0;
    int scaleEighths = 8;
    bool headerOnly = false;
    int orientation = 1;  // from the Exif segment, once the header is read
    DecodedFrame frame;   // what the sink is told; its drawn size is the caller's
    ~Decode() {
        if (created) jpeg_destroy_decompress(&cinfo);
    }
};

std::uint8_t Ink(unsigned ink, unsigned black, bool inverted) {
    // Inverted storage: 255 is no ink. Otherwise 0 is no ink.
    if (inverted) return static_cast<std::uint8_t>((ink * black + 127) / 255);
    return static_cast<std::uint8_t>(((255 - ink) * (255 - black) + 127) / 255);
}

// Returns 0 after a full decode, 1 when the sink refused, -1 after a library error.
int Run(Decode* d) {
    jpeg_decompress_struct* c = &d->cinfo;
    if (setjmp(d->err.jump)) return -1;
    d->created = true;  // destroying a zeroed or half-made object is safe
    jpeg_create_decompress(c);
    if (d->libraryMemory) c->mem->max_memory_to_use = static_cast<long>(d->libraryMemory);
    jpeg_mem_src(c, d->data, static_cast<unsigned long>(d->size));
    jpeg_save_markers(c, JPEG_APP0 + 1, 0xFFFF);  // Exif: the orientation
    jpeg_read_header(c, TRUE);
    d->orientation = kOrientationAsStored;
    for (jpeg_saved_marker_ptr m = c->marker_list; m; m = m->next) {
        if (m->marker != JPEG_APP0 + 1) continue;
        d->orientation = ExifOrientation(m->data, m->data_length);
        if (d->orientation != kOrientationAsStored) break;
    }
    if (d->headerOnly) return 0;

    const bool grey = c->jpeg_color_space == JCS_GRAYSCALE;
    const bool inks = c->jpeg_color_space == JCS_CMYK || c->jpeg_color_space == JCS_YCCK;
    c->out_color_space = grey ? JCS_GRAYSCALE : inks ? JCS_CMYK : JCS_EXT_BGR;
    c->scale_num = static_cast<unsigned>(d->scaleEighths);
    c->scale_denom = 8;
    // The picture's memory is settled before the library asks for its own (a progressive file
    // keeps every coefficient), so a picture too large to hold is refused before either.
    jpeg_calc_output_dimensions(c);
    DecodedFrame& frame = d->frame;
    frame.width = static_cast<int>(c->output_width);
    frame.height = static_cast<int>(c->output_height);
    frame.bits = grey ? 8 : 24;
    frame.grey = grey;
    frame.fullWidth = static_cast<int>(c->image_width);
    frame.fullHeight = static_cast<int>(c->image_height);
    frame.orientation = d->orientation;
    std::ptrdiff_t stride = 0;
    std::uint8_t* top = d->sink->Begin(frame, stride);
    if (!top) return 1;
    jpeg_start_decompress(c);

    JSAMPARRAY inkRow = nullptr;
    if (inks) inkRow = (*c->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(c), JPOOL_IMAGE,
                                               c->output_width * 4, 1);
    const bool inverted = c->saw_Adobe_marker;
    while (c->output_scanline < c->output_height) {
        if (d->sink->Cancelled()) return 1;
        std::uint8_t* row = top + stride * static_cast<std::ptrdiff_t>(c->output_scanline);
        JSAMPROW target = inks ? inkRow[0] : row;
        if (jpeg_read_scanlines(c, &target, 1) != 1) break;  // suspended: no more data
        if (grey) {
            for (JDIMENSION x = 0; x < c->output_width; ++x) row[x] = GreyIndex(row[x]);
        } else if (inks) {
            const std::uint8_t* s = inkRow[0];
            for (JDIMENSION x = 0; x < c->output_width; ++x, s += 4) {
                row[3 * x + 0] = Ink(s[2], s[3], inverted);  // yellow -> blue
                row[3 * x + 1] = Ink(s[1], s[3], inverted);  // magenta -> green
                row[3 * x + 2] = Ink(s[0], s[3], inverted);  // cyan -> red
            }
        }
    }
    // The rest of the file (trailing markers) does not matter to the picture.
    return 0;
}

}  // namespace

std::uint8_t GreyLevel(int index) {
    return static_cast<std::uint8_t>((index * 255 + (kGreyLevels - 1) / 2) / (kGreyLevels - 1));
}

std::uint8_t GreyIndex(std::uint8_t sample) {
    return static_cast<std::uint8_t>((sample * (kGreyLevels - 1) + 127) / 255);
}

namespace {
void Prepare(Decode& d, const std::uint8_t* data, std::size_t size) {
    d.data = data;
    d.size = size;
    d.cinfo.err = jpeg_std_error(&d.err.pub);
    d.err.pub.error_exit = ErrorExit;
    d.err.pub.emit_message = IgnoreMessage;
    d.err.pub.output_message = NoOutput;
}
}  // namespace

bool JpegSize(const std::uint8_t* data, std::size_t size, int& width, int& height, int* orientation) {
    Decode d;
    Prepare(d, data, size);
    d.headerOnly = true;
    if (size > static_cast<unsigned long>(-1) || Run(&d) != 0) return false;
    width = static_cast<int>(d.cinfo.image_width);
    height = static_cast<int>(d.cinfo.image_height);
    if (orientation) *orientation = d.orientation;
    return true;
}

int JpegScaledLength(int length, int eighths) {
    return static_cast<int>((static_cast<long long>(length) * eighths + 7) / 8);
}

int JpegScaleFor(int width, int height, int drawWidth, int drawHeight) {
    for (int m = 1; m < 8; ++m)
        if (JpegScaledLength(width, m) >= drawWidth && JpegScaledLength(height, m) >= drawHeight) return m;
    return 8;
}

namespace {
DecodeResult Decoded(int run, int messageCode) {
    switch (run) {
    case 0: return {DecodeStatus::Decoded, {}};
    case 1: return {DecodeStatus::Refused, {}};
    default: return {DecodeStatus::Rejected, PictureFault{resources::MessageId::JpegError, {}, messageCode, {}}};
    }
}

DecodeResult DecodeScaled(const std::uint8_t* data, std::size_t size, PictureSink& sink, std::size_t libraryMemory,
                          int scaleEighths, PixelSize drawn) {
    Decode d;
    d.frame.drawn = drawn;
    Prepare(d, data, size);
    d.sink = &sink;
    d.libraryMemory = libraryMemory;
    d.scaleEighths = scaleEighths < 1 || scaleEighths > 8 ? 8 : scaleEighths;
    if (size > static_cast<unsigned long>(-1)) return Decoded(-1, JERR_INPUT_EMPTY);
    const int run = Run(&d);
    return Decoded(run, d.err.pub.msg_code);
}
}  // namespace

DecodeResult DecodeJpeg(const std::uint8_t* data, std::size_t size, PictureSink& sink, std::size_t libraryMemory,
                        int scaleEighths) {
    return DecodeScaled(data, size, sink, libraryMemory, scaleEighths, DecodedFrame{}.drawn);
}

DecodeResult DecodeJpegPicture(const std::uint8_t* data, std::size_t size, PictureSink& sink, const DecodeAsk& ask) {
    int scale = 8;
    PixelSize drawn = DecodedFrame{}.drawn;  // whole
    int width = 0, height = 0, orientation = kOrientationAsStored;
    if (ask.drawing && JpegSize(data, size, width, height, &orientation)) {
        // Placed and sized upright; decoded as stored, then turned.
        const PixelSize upright = OrientedSize(width, height, orientation);
        const PixelSize onScreen = ask.drawing->SizeFor(upright.width, upright.height);
        drawn = OrientedSize(onScreen.width, onScreen.height, orientation);
        scale = JpegScaleFor(width, height, drawn.width, drawn.height);
    }
    return DecodeScaled(data, size, sink, ask.libraryMemory, scale, drawn);
}

}  // namespace engine
