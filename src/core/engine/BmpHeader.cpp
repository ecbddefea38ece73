#include "BmpHeader.h"

namespace engine {

namespace {
constexpr std::size_t kFileHeader = 14;
constexpr std::uint32_t kCoreHeader = 12;
constexpr std::uint32_t kInfoHeader = 40;

std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

BmpCheck Verdict(BmpVerdict v) { return BmpCheck{v, {}}; }

bool DepthAndCodingDefined(std::uint16_t bits, std::uint32_t coding) {
    switch (coding) {
    case kBmpRgb: return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    case kBmpRle8: return bits == 8;
    case kBmpRle4: return bits == 4;
    case kBmpBitFields: return bits == 16 || bits == 32;
    default: return false;
    }
}
}  // namespace

BmpCheck CheckBmp(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return Verdict(BmpVerdict::Empty);
    if (size < kFileHeader) return Verdict(BmpVerdict::ReadError);
    if (data[0] != 'B' || data[1] != 'M') return Verdict(BmpVerdict::NotValid);
    const std::uint32_t offBits = U32(data + 10);
    if (size < kFileHeader + 4) return Verdict(BmpVerdict::ReadError);
    const std::uint8_t* info = data + kFileHeader;
    const std::uint32_t infoSize = U32(info);
    if (infoSize != kCoreHeader && infoSize < kInfoHeader) return Verdict(BmpVerdict::NotValid);
    // From here the whole info header is known to be present. The fixed offsets below stay inside
    // it: in the larger form clrUsed ends at byte 36 of at least 40, in the 12-byte form bitCount
    // ends at byte 12.
    if (size - kFileHeader < infoSize) return Verdict(BmpVerdict::ReadError);

    BmpCheck out{BmpVerdict::Picture, {}};
    BmpLayout& l = out.layout;
    std::uint16_t planes;
    std::uint64_t colours = 0;
    std::size_t entryBytes;
    std::uint64_t pos = kFileHeader + infoSize;
    if (infoSize == kCoreHeader) {
        l.width = U16(info + 4);
        l.height = U16(info + 6);
        planes = U16(info + 8);
        l.bitCount = U16(info + 10);
        entryBytes = 3;
        if (planes != 1) return Verdict(BmpVerdict::NotValid);
        if (l.bitCount == 16 || l.bitCount == 32 || !DepthAndCodingDefined(l.bitCount, kBmpRgb))
            return Verdict(BmpVerdict::NotValid);
        // The 12-byte header has no colour count, so the table is always full: 8 bits mean 256
        // entries of 3 bytes, 768 in all.
        if (l.bitCount <= 8) colours = 1u << l.bitCount;
    } else {
        l.width = static_cast<std::int32_t>(U32(info + 4));
        l.height = static_cast<std::int32_t>(U32(info + 8));
        planes = U16(info + 12);
        l.bitCount = U16(info + 14);
        l.coding = U32(info + 16);
        const std::uint32_t sizeImage = U32(info + 20);
        const std::uint32_t clrUsed = U32(info + 32);
        entryBytes = 4;
        if (planes != 1) return Verdict(BmpVerdict::NotValid);
        if (!DepthAndCodingDefined(l.bitCount, l.coding)) return Verdict(BmpVerdict::NotValid);
        if (l.bitCount <= 8) {
            const std::uint32_t most = 1u << l.bitCount;
            // This bound also keeps the palette reserved below at 256 entries or fewer.
            if (clrUsed > most) return Verdict(BmpVerdict::NotValid);
            colours = clrUsed ? clrUsed : most;
        } else {
            colours = clrUsed;  // an optional table that only takes room
        }
        if (l.coding == kBmpBitFields) {
            const std::uint8_t* m;
            // A header of 52 bytes or more holds the masks itself. After a shorter one they take
            // 12 bytes of their own, and pos must step over them or the colour table would be read
            // from the masks.
            if (infoSize >= 52) {
                m = info + 40;
            } else {
                if (size < pos + 12) return Verdict(BmpVerdict::ReadError);
                m = data + pos;
                pos += 12;
            }
            for (int i = 0; i < 3; ++i) l.masks[i] = U32(m + 4 * i);
        }
        l.bitsSize = sizeImage;  // for run-length data, refined below
    }
    // INT32_MIN has no positive counterpart in 32 bits; with it refused, an accepted height can be
    // negated.
    if (l.width <= 0 || l.height == 0 || l.height == INT32_MIN) return Verdict(BmpVerdict::NotValid);
    const bool rle = l.coding == kBmpRle8 || l.coding == kBmpRle4;
    if (rle && l.height < 0) return Verdict(BmpVerdict::NotValid);

    const std::uint64_t tableBytes = colours * entryBytes;
    // Testing size < pos first keeps the unsigned subtraction from wrapping. The table is measured
    // even above 8 bits, where it is skipped but still has to fit.
    if (size < pos || size - pos < tableBytes) return Verdict(BmpVerdict::ReadError);
    if (l.bitCount <= 8) {
        l.palette.reserve(static_cast<std::size_t>(colours));
        for (std::uint64_t i = 0; i < colours; ++i) {
            const std::uint8_t* e = data + pos + i * entryBytes;
            // Entries are stored blue, green, red: bytes 10 20 30 (hex) become 0x00302010. The
            // fourth byte of a 4-byte entry is ignored.
            l.palette.push_back(static_cast<std::uint32_t>(e[2]) << 16 | e[1] << 8 | e[0]);
        }
    }
    pos += tableBytes;
    // The offset in the file header wins when it lies past the table; writers that leave it 0
    // (or point into the headers) get the pixels right after the table.
    if (offBits >= pos) pos = offBits;
    // offBits comes straight from the file and may point past its end; the subtraction for rest
    // below relies on this test.
    if (pos > size) return Verdict(BmpVerdict::ReadError);
    l.bitsOffset = static_cast<std::size_t>(pos);

    const std::uint64_t rows = l.height < 0 ? -static_cast<std::int64_t>(l.height) : l.height;
    // Bits are rounded up to whole 32-bit units: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32
    // = 4 units, 16 bytes. The 64-bit type holds the product with rows even for the largest width
    // and height.
    l.rowBytes = (static_cast<std::uint64_t>(l.width) * l.bitCount + 31) / 32 * 4;
    l.imageBytes = l.rowBytes * rows;
    const std::uint64_t rest = size - pos;
    // A size field of 0, or one as large as what is left of the file or larger, gives way to the
    // rest of the file.
    if (rle) {
        // Run-length data ends with its own end mark; the size field only bounds it.
        l.bitsSize = static_cast<std::size_t>(l.bitsSize && l.bitsSize < rest ? l.bitsSize : rest);
    } else {
        // Missing pixels are a read error too, but the caller reports a picture too large to
        // hold first, as it would find that out before reading them.
        l.bitsComplete = rest >= l.imageBytes;
        l.bitsSize = l.bitsComplete ? static_cast<std::size_t>(l.imageBytes) : 0;
    }
    return out;
}

DecodeResult DecodeBmp(const std::uint8_t* data, std::size_t size, PictureSink& sink, const DecodeAsk&) {
    const auto fault = [](resources::MessageId m) {
        return DecodeResult{DecodeStatus::Rejected, PictureFault{m, {}, 0, {}}};
    };
    const BmpCheck check = CheckBmp(data, size);
    switch (check.verdict) {
    case BmpVerdict::Empty: return {DecodeStatus::Decoded, {}};
    case BmpVerdict::NotValid: return fault(resources::MessageId::BitmapNotValid);
    case BmpVerdict::ReadError: return fault(resources::MessageId::StreamReadError);
    case BmpVerdict::Picture: break;
    }
    const BmpLayout& l = check.layout;
    const bool fields = l.coding == kBmpBitFields;
    DecodedFrame frame;
    frame.width = frame.fullWidth = l.width;
    frame.height = frame.fullHeight = l.height < 0 ? -l.height : l.height;
    frame.bits = fields ? 32 : l.bitCount;
    frame.palette = l.palette.data();
    frame.colours = l.palette.size();
    frame.bottomUp = l.height > 0;
    std::ptrdiff_t stride = 0;
    // The picture's memory is settled first: one too large to hold is refused before its data
    // is looked at.
    if (!sink.Begin(frame, stride)) return {DecodeStatus::Refused, {}};
    if (!l.bitsComplete) return fault(resources::MessageId::StreamReadError);
    std::vector<std::uint8_t> bits(data + l.bitsOffset, data + l.bitsOffset + l.bitsSize);
    if (l.coding == kBmpRle8 || l.coding == kBmpRle4) {
        // Whatever the data does, the system's decoder meets line ends and then the end of the
        // picture inside this buffer: enough zero pairs to outlast an absolute run, then the end mark.
        bits.insert(bits.end(), 512, 0);
        bits.push_back(0);
        bits.push_back(1);
    }
    const CodedRows coded{l.bitCount, l.coding, fields ? l.masks : nullptr, bits.data(), bits.size()};
    if (!sink.TakeCoded(coded)) return {DecodeStatus::Refused, {}};
    return {DecodeStatus::Decoded, {}};
}

}  // namespace engine
