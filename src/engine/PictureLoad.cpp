#include "PictureLoad.h"

#include "../ui/Application.h"
#include "../ui/Error.h"
#include "../core/engine/ExifOrientation.h"
#include "../core/engine/JpegDecode.h"
#include "../core/engine/PixelResize.h"
#include "../core/engine/Pixels.h"
#include "BitmapSection.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <new>

namespace engine {

namespace {

constexpr auto kReadError = resources::MessageId::StreamReadError;

// Receives every kind's decoded rows: straight into a DIB section of the frame's layout, or,
// when the frame's rows are larger than the size it is drawn at, into a buffer of the rows' size
// that is scaled the rest of the way into the section afterwards (Finish). A BMP's coded rows are
// undone by the system's reader into the section.
class SectionSink : public PictureSink {
public:
    SectionSink(const std::atomic<bool>* cancel, bool smooth) : cancel_(cancel), smooth_(smooth) {}

    std::uint8_t* Begin(const DecodedFrame& f, std::ptrdiff_t& stride) noexcept override {
        frame_ = f;  // its palette lives as long as the decode; the section takes a copy
        rows_ = {nullptr, static_cast<std::ptrdiff_t>(PictureBytes(f.width, 1, f.bits)), f.width, f.height};
        const bool reduce = f.drawn.width < f.width || f.drawn.height < f.height;
        if (!reduce) {
            void* memory = nullptr;
            section_ = MakeSection(f, &memory, failure);
            if (!section_) return nullptr;
            stride = f.bottomUp ? -rows_.stride : rows_.stride;
            auto* top = static_cast<std::uint8_t*>(memory);
            return f.bottomUp ? top + rows_.stride * (f.height - 1) : top;
        }
        stride = rows_.stride;
        const std::uint64_t bytes = PictureBytes(f.width, f.height, f.bits);
        if (!PictureFits(bytes + PictureBytes(f.drawn.width, f.drawn.height, f.bits), CurrentMemoryRoom())) {
            failure = ERROR_NOT_ENOUGH_MEMORY;
            return nullptr;
        }
        scaled_.reset(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(bytes)]);
        if (!scaled_) {
            failure = ERROR_NOT_ENOUGH_MEMORY;
            return nullptr;
        }
        rows_.top = scaled_.get();
        return rows_.top;
    }
    bool Cancelled() const noexcept override { return cancel_ && cancel_->load(std::memory_order_relaxed); }

    bool TakeCoded(const CodedRows& coded) noexcept override {
        if (!section_) return false;
        // The section's header with the file's depth and coding; bit fields give their masks
        // in place of a colour table.
        SectionHeader source = HeaderOf(frame_);
        source.header.biBitCount = static_cast<WORD>(coded.bits);
        source.header.biCompression = coded.coding;
        if (coded.masks) {
            std::copy(coded.masks, coded.masks + 3, reinterpret_cast<DWORD*>(source.colours));
            source.header.biClrUsed = 0;
        }
        if (coded.coding == BI_RLE8 || coded.coding == BI_RLE4) source.header.biSizeImage = static_cast<DWORD>(coded.size);
        // A memory DC, not the screen's: pictures are decoded off the window thread too.
        ui::MemoryDC reference(nullptr);
        SetLastError(0);
        if (SetDIBits(reference.Get(), section_.Get(), 0, static_cast<UINT>(frame_.height), coded.data, source.Get(),
                      DIB_RGB_COLORS) == 0) {
            failure = GetLastError();
            return false;
        }
        return true;
    }

    // The picture the rows made: scaled the rest of the way when they were decoded into the
    // buffer, turned upright as the frame's orientation says.
    Picture Finish(bool transparent) {
        frame_.palette = nullptr;  // the decoder's, gone with it
        frame_.colours = 0;
        if (scaled_) {
            if (smooth_) FinishSmooth();
            else FinishNearest();
        }
        GdiFlush();  // the section's memory was written straight
        Picture picture;
        picture.bitmap = std::move(section_);
        picture.width = frame_.fullWidth;
        picture.height = frame_.fullHeight;
        picture.pixelWidth = picture.bitmap ? frame_.width : 0;
        picture.pixelHeight = picture.bitmap ? frame_.height : 0;
        picture.transparent = transparent;
        if (!picture.bitmap) picture.width = picture.height = 0;
        return TurnUpright(std::move(picture));
    }

    unsigned long failure = 0;

private:
    // The buffer's rows taken to the drawn size by the nearest pixel, at their own depth.
    void FinishNearest() {
        PixelLayout layout = frame_;
        layout.width = frame_.drawn.width;
        layout.height = frame_.drawn.height;
        layout.bottomUp = false;
        void* memory = nullptr;
        section_ = MakeSection(layout, &memory);
        const PixelRows to{static_cast<std::uint8_t*>(memory),
                           static_cast<std::ptrdiff_t>(PictureBytes(layout.width, 1, layout.bits)), layout.width,
                           layout.height};
        ResizePixels(rows_, to, static_cast<int>(frame_.bits / 8));
        scaled_.reset();
        frame_.width = layout.width;
        frame_.height = layout.height;
    }

    // The same step averaged: the rows as 32-bit colour, scaled smoothly into a 32-bit section.
    void FinishSmooth() {
        const std::uint64_t bytes = PictureBytes(rows_.width, rows_.height, 32);
        if (!PictureFits(bytes, CurrentMemoryRoom())) FailTooLarge();
        std::vector<std::uint8_t> wide(static_cast<std::size_t>(bytes));
        const bool grey = frame_.grey;
        for (int y = 0; y < rows_.height; ++y) {
            const std::uint8_t* s = rows_.top + rows_.stride * y;
            std::uint8_t* d = wide.data() + static_cast<std::size_t>(y) * rows_.width * 4;
            for (int x = 0; x < rows_.width; ++x, d += 4) {
                if (grey) d[0] = d[1] = d[2] = GreyLevel(s[x]);
                else d[0] = s[3 * x], d[1] = s[3 * x + 1], d[2] = s[3 * x + 2];
                d[3] = 255;
            }
        }
        scaled_.reset();
        const PixelLayout layout = Layout32(frame_.drawn.width, frame_.drawn.height);
        void* memory = nullptr;
        section_ = MakeSection(layout, &memory);
        ScaleSmooth(wide.data(), rows_.width, rows_.height, static_cast<std::ptrdiff_t>(rows_.width) * 4,
                    static_cast<std::uint8_t*>(memory), layout.width, layout.height,
                    static_cast<std::ptrdiff_t>(layout.width) * 4);
        static_cast<PixelLayout&>(frame_) = layout;
    }

    // A decoded picture turned as the camera held it: a bitmap of the turned size and the same
    // depth and colours; its sizes turned too.
    Picture TurnUpright(Picture stored) {
        const int orientation = frame_.orientation;
        if (orientation == kOrientationAsStored || !stored.bitmap) return stored;
        DIBSECTION ds{};
        if (GetObjectW(stored.bitmap.Get(), sizeof(ds), &ds) != sizeof(ds)) FailBuilding(GetLastError());
        const unsigned bits = ds.dsBm.bmBitsPixel;
        const int w = stored.pixelWidth, h = stored.pixelHeight;
        const PixelSize size = OrientedSize(w, h, orientation);
        if (!PictureFits(PictureBytes(size.width, size.height, bits), CurrentMemoryRoom())) FailTooLarge();
        PixelLayout layout;
        layout.width = size.width;
        layout.height = size.height;
        layout.bits = bits;
        layout.grey = frame_.grey && bits == 8;
        void* memory = nullptr;
        Picture picture;
        picture.bitmap = MakeSection(layout, &memory);
        OrientPixels(static_cast<const std::uint8_t*>(ds.dsBm.bmBits), w, h, ds.dsBm.bmWidthBytes,
                     static_cast<int>(bits / 8), orientation, static_cast<std::uint8_t*>(memory),
                     static_cast<std::ptrdiff_t>(PictureBytes(size.width, 1, bits)));
        const PixelSize full = OrientedSize(stored.width, stored.height, orientation);
        picture.width = full.width;
        picture.height = full.height;
        picture.pixelWidth = size.width;
        picture.pixelHeight = size.height;
        picture.transparent = stored.transparent;
        return picture;
    }

    const std::atomic<bool>* cancel_;
    bool smooth_;
    DecodedFrame frame_;
    PixelRows rows_;
    std::unique_ptr<std::uint8_t[]> scaled_;
    ui::UniqueBitmap section_;
};

// The file's bytes decoded by the line's decoder.
Picture DecodeWith(const PictureKindLine& line, const std::vector<std::uint8_t>& bytes, const PictureDrawing* drawing,
                   const std::atomic<bool>* cancel) {
    SectionSink sink(cancel, drawing && drawing->smooth);
    DecodeAsk ask;
    ask.drawing = drawing;
    // The library's own buffers (a progressive file's coefficients) get what the picture left:
    // past that it stops with its error instead of taking the machine's memory.
    const MemoryRoom room = CurrentMemoryRoom();
    const std::uint64_t spare = std::min(room.commit, room.address) / 2;
    ask.libraryMemory = static_cast<std::size_t>(std::min<std::uint64_t>(std::max<std::uint64_t>(spare, 64ull << 20), LONG_MAX));
    const DecodeResult r = line.decode(bytes.data(), bytes.size(), sink, ask);
    if (r.status == DecodeStatus::Rejected) throw ui::Error(FaultText(r.fault, ui::Application::Instance().Language()));
    if (r.status == DecodeStatus::Refused) FailBuilding(sink.failure);
    return sink.Finish(r.transparent);
}

}  // namespace

std::vector<std::uint8_t> ReadPictureFile(const std::wstring& path) {
    // Nobody writes the picture while it is read (one being written is refused, naming the
    // file), but the user may delete or rename it meanwhile (the worker reads the folder's next
    // one ahead): a file gone since is read again at its frame, by its stamp, and told.
    ui::UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        const DWORD code = GetLastError();
        throw ui::Error(resources::Format(resources::Message(resources::MessageId::CannotOpenFile),
                                          {path, SystemText(code)}));
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.Get(), &size)) throw ui::Error(kReadError);
    // The whole file is held, like the picture it holds; refuse what cannot be.
    if (!PictureFits(static_cast<std::uint64_t>(size.QuadPart), CurrentMemoryRoom())) FailTooLarge();
    std::vector<std::uint8_t> bytes(static_cast<size_t>(size.QuadPart));
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD want = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
        DWORD got = 0;
        if (!ReadFile(file.Get(), bytes.data() + done, want, &got, nullptr)) throw ui::Error(kReadError);
        if (got == 0) break;  // the file shrank while read
        done += got;
    }
    bytes.resize(done);
    return bytes;
}

Picture LoadBitmapPicture(const std::wstring& path) {
    return DecodeWith(LineOf(PictureKind::Bitmap), ReadPictureFile(path), nullptr, nullptr);
}
Picture LoadJpegPicture(const std::wstring& path) {
    return DecodeWith(LineOf(PictureKind::Jpeg), ReadPictureFile(path), nullptr, nullptr);
}
Picture LoadPngPicture(const std::wstring& path) {
    return DecodeWith(LineOf(PictureKind::Png), ReadPictureFile(path), nullptr, nullptr);
}

Picture DecodePicture(const std::vector<std::uint8_t>& bytes, PictureKind kind, const PictureDrawing* drawing,
                      const std::atomic<bool>* cancel) {
    return DecodeWith(LineOf(KindOfContent(bytes.data(), bytes.size(), kind)), bytes, drawing, cancel);
}

Picture LoadPicture(const std::wstring& path, PictureKind kind, const PictureDrawing* drawing) {
    return DecodePicture(ReadPictureFile(path), kind, drawing);
}
}  // namespace engine
