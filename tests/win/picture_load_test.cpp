// Picture files loaded into bitmaps by the real system, the folder cycle on a real folder, and
// pictures copied onto the real screen and read back.
#include "../common/TestPictures.h"
#include "PictureSteps.h"
#include "ProgramFixture.h"
#include "engine/FolderCycle.h"
#include "core/engine/JpegDecode.h"
#include "engine/PictureLoad.h"
#include "ui/Application.h"
#include "ui/Error.h"
#include "core/engine/PictureKinds.h"

#include <jerror.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using namespace engine;
using testing_support::EntriesOf;
using testing_support::ErrorOf;
using testing_support::PictureFolderStep;
using testing_support::PreloadPictureFile;
using namespace testpict;

// Returns the system's own text for an error code, so that expected messages match whatever
// language the system speaks. IGNORE_INSERTS is needed because no arguments are passed for
// placeholders such as %1. If the code has no text, the zeroed buffer makes the result an empty
// string. The trailing line break is cut so that the text can close an expected message.
std::wstring SystemText(DWORD code) {
    wchar_t buf[512] = {};
    FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, buf, 512, nullptr);
    std::wstring t = buf;
    while (!t.empty() && (t.back() == L'\n' || t.back() == L'\r' || t.back() == L' ')) t.pop_back();
    return t;
}

class TempFolder {
public:
    TempFolder() {
        wchar_t base[MAX_PATH];
        GetTempPathW(MAX_PATH, base);
        // The process id keeps two test processes apart and the counter keeps two folders of one
        // process apart, as in the tests that hold several at once. It is raised before use, so
        // the first folder ends in -1.
        static int counter = 0;
        path_ = std::wstring(base) + L"vistrel-pict-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                std::to_wstring(++counter) + L"\\";
        CreateDirectoryW(path_.c_str(), nullptr);
    }
    ~TempFolder() { testing_support::RemoveFolderWithFiles(path_); }
    const std::wstring& Path() const { return path_; }
    // Creates or replaces the file and returns its full path. CREATE_ALWAYS lets a loop reuse one
    // name for case after case. The handle shares nothing, so it has to be closed before a loader
    // opens the path; being a local, it is gone when the caller gets the result.
    std::wstring Write(const std::wstring& name, const Bytes& b) const {
        std::wstring p = path_ + name;
        ui::UniqueFile f(CreateFileW(p.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        DWORD done = 0;
        // An empty array skips the write and leaves a file of zero bytes, which the tests of empty
        // input rely on.
        if (!b.empty()) WriteFile(f.Get(), b.data(), static_cast<DWORD>(b.size()), &done, nullptr);
        return p;
    }

private:
    std::wstring path_;
};

// The picture's pixels as 0x00RRGGBB, top row first.
Grid PixelsOf(const Picture& p) {
    // The cast comes before the multiplication so that the pixel count is worked out as size_t and
    // not as int.
    Grid g{p.width, p.height, std::vector<std::uint32_t>(static_cast<size_t>(p.width) * p.height)};
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = p.width;
    // A negative height asks GetDIBits for the top row first, whichever way the bitmap itself is
    // stored.
    bi.bmiHeader.biHeight = -p.height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    ui::WindowDC screen(nullptr);
    // GetDIBits converts every source depth to the 32 bits asked for, so one comparison serves
    // 1-bit and 24-bit pictures alike. It returns the number of rows copied, and fewer than the
    // height means the read failed.
    EXPECT_EQ(GetDIBits(screen.Get(), p.bitmap.Get(), 0, p.height, g.pixels.data(), &bi, DIB_RGB_COLORS), p.height);
    // The fourth byte of a 32-bit RGB pixel carries no colour, so it is dropped before the values
    // are compared.
    for (auto& v : g.pixels) v &= 0xFFFFFF;
    return g;
}

// Each channel is either 0 or 255, so a colour survives being cut to 5 or 6 bits and widened
// again: 255 becomes 31 and then 255. That is what lets the 16-bit cases ask for exact equality.
// The first two colours are the whole palette of the 1-bit cases.
const std::vector<std::uint32_t> kColours = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF,
                                             0x000000, 0xFFFF00, 0x00FFFF, 0xFF00FF};

TEST(BitmapLoad, EveryDepthAndCodingGivesThePixelsOfTheFile) {
    // The options run in the order depth, coding, OS/2 header, top-down rows, header size; those
    // left out keep their defaults.
    struct Case { const char* what; BmpOptions o; };
    const Case cases[] = {
        {"1 bit", {1}}, {"4 bits", {4}}, {"8 bits", {8}}, {"16 bits", {16}}, {"24 bits", {24}},
        {"32 bits", {32}}, {"RLE8", {8, Coding::Rle8}}, {"RLE4", {4, Coding::Rle4}},
        {"16-bit fields 5-6-5", {16, Coding::BitFields}}, {"32-bit fields, odd masks", {32, Coding::BitFields}},
        {"32-bit fields in a 124-byte header", {32, Coding::BitFields, false, false, 124}},
        {"OS/2 1 bit", {1, Coding::Rgb, true}}, {"OS/2 4 bits", {4, Coding::Rgb, true}},
        {"OS/2 8 bits", {8, Coding::Rgb, true}}, {"OS/2 24 bits", {24, Coding::Rgb, true}},
        {"top-down 24 bits", {24, Coding::Rgb, false, true}}, {"top-down 8 bits", {8, Coding::Rgb, false, true}},
        {"top-down 1 bit", {1, Coding::Rgb, false, true}},
    };
    TempFolder dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A width of 13 makes rows end off a four-byte boundary: at 24 bits a row is 39 bytes
        // padded to 40, at 4 bits it is 7 padded to 8. A loader that forgets the padding shears
        // the picture. One bit can name two colours only, hence the shorter palette.
        Grid g = Pattern(13, 7, std::vector<std::uint32_t>(kColours.begin(), kColours.begin() + (c.o.bits == 1 ? 2 : 8)));
        Picture p = LoadBitmapPicture(dir.Write(L"p.bmp", MakeBmp(g, c.o)));
        ASSERT_TRUE(p.bitmap);
        ASSERT_EQ(p.width, 13);
        ASSERT_EQ(p.height, 7);
        Grid got = PixelsOf(p);
        // Mismatches are counted and reported once, since a wrong stride would otherwise print up
        // to 91 failures for a single case.
        int wrong = 0;
        for (size_t i = 0; i < g.pixels.size(); ++i) wrong += got.pixels[i] != g.pixels[i];
        EXPECT_EQ(wrong, 0) << "first pixel " << std::hex << got.pixels[0] << " wanted " << g.pixels[0];
    }
}

// An empty file is not an error: the load returns a picture without a bitmap and with both sizes
// 0, unlike the cut files of the next test, which raise a message.
TEST(BitmapLoad, ZeroByteFileIsAnEmptyPicture) {
    TempFolder dir;
    Picture p = LoadBitmapPicture(dir.Write(L"empty.bmp", {}));
    EXPECT_FALSE(p.bitmap);
    EXPECT_EQ(p.width, 0);
    EXPECT_EQ(p.height, 0);
}

TEST(BitmapLoad, FaultsGiveTheirExactMessages) {
    TempFolder dir;
    const Bytes good = MakeBmp(Pattern(13, 7, kColours), {8});
    Bytes notBm = good; notBm[0] = 'X';
    // Offset 26 is the plane count: 14 bytes of file header and then 12 into the info header. A
    // bitmap must have exactly one plane.
    Bytes planes = good; planes[26] = 2;
    // The two headers take 54 bytes together, so a file of 40 ends inside the second one.
    Bytes headerCut(good.begin(), good.begin() + 40);
    // One missing byte at the end is enough to be refused; the loader does not show a bitmap that
    // lacks part of its pixels.
    Bytes pixelsCut(good.begin(), good.end() - 1);
    Bytes huge = MakeBmp(Pattern(1, 1, kColours), {32});
    // Offsets 18 and 22 hold the width and height. The claimed picture needs 65,535 x 65,535 x 4
    // bytes, about 16 GiB, while the file still holds one pixel. The expected message is the one
    // for memory, so the size has to be refused before the missing pixels are noticed.
    Set32(huge, 18, 65535);
    Set32(huge, 22, 65535);
    struct Case { const char* what; const Bytes* file; std::wstring message; };
    const Case cases[] = {
        {"not BM", &notBm, L"Bitmap image is not valid"},
        {"two planes", &planes, L"Bitmap image is not valid"},
        {"headers cut", &headerCut, L"Stream read error"},
        {"pixels cut", &pixelsCut, L"Stream read error"},
        {"65,535 x 65,535 at 32 bits", &huge, L"System Error.  Code: 8.\r\n" + SystemText(8)},
    };
    for (const auto& c : cases) {
        std::wstring path = dir.Write(L"bad.bmp", *c.file);
        // ErrorOf runs the call and hands back the message it raised, or an empty string if there
        // was none.
        EXPECT_EQ(ErrorOf([&] { LoadBitmapPicture(path); }), c.message) << c.what;
    }
}

TEST(PictureFile, FilesThatCannotBeOpenedNameThePathAndTheSystemReason) {
    TempFolder dir;
    std::wstring missing = dir.Path() + L"missing.jpg";
    EXPECT_EQ(ErrorOf([&] { LoadJpegPicture(missing); }),
              L"Cannot open file \"" + missing + L"\". " + SystemText(ERROR_FILE_NOT_FOUND));
    std::wstring folder = dir.Path() + L"x.jpg";
    // A folder exists under the name, but CreateFile refuses to open a folder as a plain file, so
    // the reason is denied access and not a missing file.
    CreateDirectoryW(folder.c_str(), nullptr);
    EXPECT_EQ(ErrorOf([&] { LoadJpegPicture(folder); }),
              L"Cannot open file \"" + folder + L"\". " + SystemText(ERROR_ACCESS_DENIED));
    // Held open for writing by another program (which lets others read and write).
    std::wstring held = dir.Write(L"held.bmp", MakeBmp(Pattern(2, 2, kColours), {24}));
    // The writer permits others to read and write, yet the loader still fails: its own open
    // refuses to share with a writer, and that clash is checked against handles already open.
    ui::UniqueFile writer(CreateFileW(held.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(writer);
    EXPECT_EQ(ErrorOf([&] { LoadBitmapPicture(held); }),
              L"Cannot open file \"" + held + L"\". " + SystemText(ERROR_SHARING_VIOLATION));
    // With the writer's handle closed the same file loads, which shows that the sharing alone was
    // the obstacle.
    writer.Reset();
    EXPECT_EQ(LoadBitmapPicture(held).width, 2);
    // Our own read denies writing to others while it reads; reading alongside is fine.
    ui::UniqueFile reader(CreateFileW(held.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    EXPECT_EQ(LoadBitmapPicture(held).width, 2);
}

// Keeps what the decoder delivers in plain memory, so that a test can compare it with the bitmap
// made from the same file. The decoder calls Begin with the frame's size and then fills the
// returned buffer, which stays owned by this object.
class DecodedSink : public PictureSink {
public:
    std::uint8_t* Begin(const DecodedFrame& f, std::ptrdiff_t& stride) noexcept override {
        frame = f;
        // Rows are packed without padding, one byte per pixel for grey and three for colour, so
        // pixel (x, y) of a colour frame starts at (y * width + x) * 3.
        stride = static_cast<std::ptrdiff_t>(f.width) * (f.grey ? 1 : 3);
        pixels.assign(static_cast<size_t>(stride) * f.height, 0);
        return pixels.data();
    }
    DecodedFrame frame;
    std::vector<std::uint8_t> pixels;
};

TEST(JpegLoad, ColourAndGreyPicturesCarryTheDecodedPixels) {
    TempFolder dir;
    for (int components : {3, 1}) {
        SCOPED_TRACE(components);
        // JPEG is lossy, so the loaded pixels are compared with the decoder's output and not with
        // this grid. At 37 pixels a colour row takes 111 bytes and is padded to 112 in the bitmap,
        // which brings a stride mistake to light.
        Grid g = Pattern(37, 21, {0x204080, 0xF0C010, 0x10E0A0, 0x303030, 0xD0D0D0});
        Bytes file = MakeJpeg(g, components, 80, components == 1);
        Picture p = LoadJpegPicture(dir.Write(L"p.jpg", file));
        ASSERT_EQ(p.width, 37);
        ASSERT_EQ(p.height, 21);
        DIBSECTION ds{};
        // GetObject fills a whole DIBSECTION only when the bitmap is a DIB section; for an
        // ordinary bitmap it returns a smaller size.
        ASSERT_EQ(GetObjectW(p.bitmap.Get(), sizeof(ds), &ds), static_cast<int>(sizeof(ds)));
        EXPECT_EQ(ds.dsBm.bmBitsPixel, components == 3 ? 24 : 8);
        if (components == 1) {
            // The colour table can be read only while the bitmap is selected into a device
            // context. The scope ends with this block, as it must, because GetDIBits in PixelsOf
            // needs a bitmap that is not selected.
            ui::MemoryDC mem(nullptr);
            ui::SelectObjectScope sel(mem.Get(), p.bitmap.Get());
            RGBQUAD table[256];
            ASSERT_GE(GetDIBColorTable(mem.Get(), 0, 256, table), 236u);
            EXPECT_EQ(table[0].rgbRed, 0);
            // Entry 235 is already full white, so an index in a grey bitmap is not its own
            // brightness. The expected pixels below therefore go through GreyLevel too.
            EXPECT_EQ(table[235].rgbRed, 255);
            EXPECT_EQ(table[100].rgbGreen, GreyLevel(100));
        }
        DecodedSink expected;
        ASSERT_EQ(DecodeJpeg(file.data(), file.size(), expected).status, DecodeStatus::Decoded);
        Grid got = PixelsOf(p);
        int wrong = 0;
        for (int y = 0; y < 21; ++y)
            for (int x = 0; x < 37; ++x) {
                std::uint32_t want;
                if (components == 1) {
                    // The multiplication copies one level into the three channels: 0x40 becomes
                    // 0x404040.
                    want = GreyLevel(expected.pixels[y * 37 + x]) * 0x010101u;
                } else {
                    const std::uint8_t* s = &expected.pixels[(y * 37 + x) * 3];
                    // The decoder's bytes stand in the order blue, green, red: 80 40 20 gives
                    // 0x204080.
                    want = s[2] << 16 | s[1] << 8 | s[0];
                }
                wrong += got.At(x, y) != want;
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(JpegLoad, TruncatedFileLoadsWhatItHolds) {
    TempFolder dir;
    Bytes file = MakeJpeg(Pattern(64, 64, kColours), 3);
    // The size stands in the frame header near the start, so half a file still gives the full 64 x
    // 64 picture. A missing end is accepted here, unlike in a bitmap file.
    file.resize(file.size() / 2);
    Picture p = LoadJpegPicture(dir.Write(L"cut.jpg", file));
    EXPECT_EQ(p.width, 64);
    EXPECT_EQ(p.height, 64);
}

TEST(JpegLoad, RejectedAndOversizedFilesGiveTheirMessages) {
    TempFolder dir;
    // A real JPEG whose frame header claims 60,000 x 60,000 pixels.
    Bytes huge = MakeJpeg(Pattern(16, 16, kColours), 3);
    // Looks for the baseline frame marker FF C0, starting past the two-byte start-of-image marker.
    // After the marker come two bytes of length and one of precision, so the height is at +5 and
    // the width at +7, high byte first: 60,000 is EA 60. The bound keeps the last byte written
    // inside the file.
    for (size_t i = 2; i + 9 < huge.size(); ++i)
        if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {
            huge[i + 5] = 60000 >> 8; huge[i + 6] = 60000 & 0xFF;
            huge[i + 7] = 60000 >> 8; huge[i + 8] = 60000 & 0xFF;
            break;
        }
    struct Case { const wchar_t* name; Bytes file; std::wstring message; };
    const Case cases[] = {
        {L"empty.jpg", {}, L"JPEG error #" + std::to_wstring(JERR_INPUT_EMPTY)},
        {L"text.jpg", {'h', 'e', 'l', 'l', 'o'}, L"JPEG error #" + std::to_wstring(JERR_NO_SOI)},
        {L"huge.jpg", huge, L"System Error.  Code: 8.\r\n" + SystemText(8)},
    };
    for (const auto& c : cases) {
        std::wstring path = dir.Write(c.name, c.file);
        EXPECT_EQ(ErrorOf([&] { LoadPicture(path, KindOfSingleFile(path)); }), c.message);
    }
}

// ---- the folder cycle ----

TEST(FolderCycleTest, EachTickConsidersOneEntryAndStartsAgainAfterTheLast) {
    TempFolder dir;
    dir.Write(L"a.bmp", MakeBmp(Pattern(3, 2, kColours), {24}));
    dir.Write(L"notes.txt", {'h', 'i'});
    dir.Write(L"b.JPG", MakeJpeg(Pattern(5, 4, kColours), 3));
    CreateDirectoryW((dir.Path() + L"sub.bmp").c_str(), nullptr);  // a folder named like a picture
    // The enumeration's own order is asked for and not assumed, since the file system decides it.
    // The list also holds entries that are not pictures, which use up a tick like the others.
    const std::vector<std::wstring> order = EntriesOf(dir.Path());
    ASSERT_GE(order.size(), 4u);

    FolderCycle cycle;
    cycle.Restart();
    // -1 stands for a cycle that has not begun its enumeration; after a step the status is 0 or a
    // system error code.
    EXPECT_EQ(cycle.FolderSearchStatus(), -1);
    Picture frame;
    frame.width = 7;  // what Start loaded
    int shown = 7;
    std::vector<std::wstring> errors;
    // Two whole passes and one more tick, so the return from the last entry to the first is seen
    // twice.
    for (size_t tick = 0; tick < 2 * order.size() + 1; ++tick) {
        const std::wstring& name = order[tick % order.size()];
        std::wstring message = ErrorOf([&] { PictureFolderStep(cycle, dir.Path(), frame); });
        // The expected width changes only on the ticks of the two loadable pictures. On the text
        // file and the folder the frame must keep what it showed before.
        if (name == L"a.bmp") shown = 3;
        if (name == L"b.JPG") shown = 5;
        if (name == L"sub.bmp") {
            EXPECT_EQ(message, L"Cannot open file \"" + dir.Path() + L"sub.bmp\". " + SystemText(ERROR_ACCESS_DENIED));
        } else {
            EXPECT_EQ(message, L"") << tick;
        }
        EXPECT_EQ(frame.width, shown) << "tick " << tick + 1;
        // The status already reads ERROR_NO_MORE_FILES after the step that takes the last entry,
        // not on the one after it.
        bool last = tick % order.size() == order.size() - 1;
        EXPECT_EQ(cycle.FolderSearchStatus(), last ? ERROR_NO_MORE_FILES : 0) << tick;
    }
    cycle.Close();
    EXPECT_FALSE(cycle.Open());
}

TEST(FolderCycleTest, TheNextPictureIsTheOneTheComingStepsLoadFirst) {
    TempFolder dir;
    dir.Write(L"a.bmp", MakeBmp(Pattern(3, 2, kColours), {24}));
    dir.Write(L"notes.txt", {'h', 'i'});
    dir.Write(L"b.JPG", MakeJpeg(Pattern(5, 4, kColours), 3));
    dir.Write(L"c.txt", {'x'});
    const std::vector<std::wstring> order = EntriesOf(dir.Path());
    FolderCycle cycle;
    cycle.Restart();
    // Over two passes and a half: before each step, the prediction; the steps until a picture
    // comes must give that one, in the enumeration's own order.
    for (int picture = 0; picture < 5; ++picture) {
        const auto next = cycle.NextPicture(dir.Path());
        ASSERT_TRUE(next);
        std::optional<FolderCycle::Pick> got;
        // From any position a picture must turn up within one pass, so the loop gives up after one
        // step more than there are entries.
        for (size_t i = 0; i <= order.size() && !got; ++i) got = cycle.Step(dir.Path());
        ASSERT_TRUE(got);
        EXPECT_EQ(got->path, next->path) << picture;
        EXPECT_EQ(got->kind, next->kind) << picture;
    }
    // Read ahead or not, the steps give every entry in order and the same status at the end.
    FolderCycle plain, peeking;
    for (size_t tick = 0; tick < 2 * order.size(); ++tick) {
        // The result is dropped on purpose: what matters is that asking for the next picture
        // leaves the following Step, the status and the current entry as they would have been.
        peeking.NextPicture(dir.Path());
        const auto a = plain.Step(dir.Path()), b = peeking.Step(dir.Path());
        EXPECT_EQ(a.has_value(), b.has_value()) << tick;
        if (a && b) {
            EXPECT_EQ(a->path, b->path) << tick;
        }
        EXPECT_EQ(plain.FolderSearchStatus(), peeking.FolderSearchStatus()) << tick;
        EXPECT_EQ(plain.CurrentEntry(), peeking.CurrentEntry()) << tick;
    }
    // Another folder: its own first picture; a folder with none: nothing.
    TempFolder other, none;
    other.Write(L"z.jpeg", MakeJpeg(Pattern(2, 2, kColours), 3));
    none.Write(L"readme.txt", {'r'});
    ASSERT_TRUE(cycle.NextPicture(other.Path()));
    EXPECT_EQ(cycle.NextPicture(other.Path())->path, other.Path() + L"z.jpeg");
    EXPECT_FALSE(cycle.NextPicture(none.Path()));
    EXPECT_FALSE(cycle.NextPicture(none.Path() + L"gone\\"));
}

TEST(FolderCycleTest, AFailedEntryDoesNotHoldTheCycle) {
    TempFolder dir;
    // Fifteen bytes are enough for the 14-byte file header, so the file is refused for its first
    // letters and not as a cut one.
    dir.Write(L"bad.bmp", {'n', 'o', 'p', 'e', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    dir.Write(L"good.bmp", MakeBmp(Pattern(4, 4, kColours), {24}));
    const size_t n = EntriesOf(dir.Path()).size();
    FolderCycle cycle;
    Picture frame;
    int errors = 0, loads = 0;
    for (size_t tick = 0; tick < 3 * n; ++tick) {
        std::wstring m = ErrorOf([&] { PictureFolderStep(cycle, dir.Path(), frame); });
        if (m == L"Bitmap image is not valid") ++errors;
        // The width is cleared after each counted load. Otherwise the picture still in the frame
        // would be counted again on the ticks that load nothing.
        if (frame.width == 4) { ++loads; frame.width = 0; }
    }
    EXPECT_EQ(errors, 3) << "once per pass";
    EXPECT_EQ(loads, 3);
}

TEST(FolderCycleTest, AnotherFolderStartsANewEnumerationAndAMissingOneIsSkipped) {
    TempFolder one, two;
    one.Write(L"one.bmp", MakeBmp(Pattern(1, 1, kColours), {24}));
    two.Write(L"two.bmp", MakeBmp(Pattern(2, 2, kColours), {24}));
    FolderCycle cycle;
    Picture frame;
    PictureFolderStep(cycle, one.Path(), frame);  // "." of the first folder
    ASSERT_EQ(cycle.FolderSearchStatus(), 0);
    // Three steps reach the only file even when "." and ".." come before it. Width 2 can come from
    // the second folder alone, as the first one's picture is 1 pixel wide.
    for (int i = 0; i < 3 && frame.width != 2; ++i) PictureFolderStep(cycle, two.Path(), frame);
    EXPECT_EQ(frame.width, 2) << "the second folder's picture, not one.bmp joined to it";

    // The helper must skip a missing or empty folder without disturbing the running cycle, so its
    // status and entry are noted first. Step called directly on such a folder, as below, does
    // record the failure.
    const std::int32_t status = cycle.FolderSearchStatus();
    const std::wstring entry = cycle.CurrentEntry();
    PictureFolderStep(cycle, two.Path() + L"gone\\", frame);
    PictureFolderStep(cycle, L"", frame);
    EXPECT_EQ(cycle.FolderSearchStatus(), status);
    EXPECT_EQ(cycle.CurrentEntry(), entry);

    // A start that fails keeps the failure code and considers nothing.
    FolderCycle broken;
    EXPECT_FALSE(broken.Step(two.Path() + L"gone\\"));
    EXPECT_EQ(broken.FolderSearchStatus(), ERROR_PATH_NOT_FOUND);
}

TEST(PreloadTest, OnlyAnExistingFileIsLoadedAndAnyOtherNameIsAJpeg) {
    TempFolder dir;
    Picture frame;
    frame.width = 9;
    // Neither the text shown when no picture is chosen nor the path of a folder names an existing
    // file, so both calls leave the frame alone and raise nothing.
    PreloadPictureFile(L"Изображение не выбрано", frame);
    PreloadPictureFile(dir.Path(), frame);
    EXPECT_EQ(frame.width, 9);
    PreloadPictureFile(dir.Write(L"shot.Jpeg", MakeJpeg(Pattern(6, 6, kColours), 3)), frame);
    EXPECT_EQ(frame.width, 6);
    // The mixed case of the extensions checks that they are compared without regard to case.
    PreloadPictureFile(dir.Write(L"shot.BmP", MakeBmp(Pattern(8, 8, kColours), {24})), frame);
    EXPECT_EQ(frame.width, 8);
    // Any other name is read as what its first bytes say, and as a JPEG when they say nothing.
    PreloadPictureFile(dir.Write(L"shot.jfif", MakeBmp(Pattern(7, 7, kColours), {24})), frame);
    EXPECT_EQ(frame.width, 7);
    std::wstring jfif = dir.Write(L"notes.jfif", {'h', 'e', 'l', 'l', 'o'});
    EXPECT_EQ(ErrorOf([&] { PreloadPictureFile(jfif, frame); }), L"JPEG error #" + std::to_wstring(JERR_NO_SOI));
    EXPECT_EQ(frame.width, 7) << "a failed load keeps the picture";
}

}  // namespace

namespace {

// Damaged files of every kind go through the real loaders: each either loads or fails with one
// of the messages of its kind, and the process survives (the system's run-length decoder meets
// our end marks whatever the data says).
TEST(DamagedPictures, LoadOrFailWithTheirMessagesNeverCrash) {
    TempFolder dir;
    const Grid g = Pattern(23, 11, kColours);
    // Nine small files cover the run-length codings, bit fields, the OS/2 header and palettes as
    // well as plain pixels. The last one is a 4-bit paletted PNG: 23 pixels take 12 bytes a row,
    // for 11 rows.
    std::vector<std::pair<Bytes, PictureKind>> originals = {
        {MakeBmp(g, {8, Coding::Rle8}), PictureKind::Bitmap}, {MakeBmp(g, {4, Coding::Rle4}), PictureKind::Bitmap},
        {MakeBmp(g, {16, Coding::BitFields}), PictureKind::Bitmap}, {MakeBmp(g, {4, Coding::Rgb, true}), PictureKind::Bitmap},
        {MakeBmp(g, {32}), PictureKind::Bitmap}, {MakeJpeg(g, 3, 80, true), PictureKind::Jpeg},
        {MakeJpeg(g, 1), PictureKind::Jpeg}, {MakeRgbaPng(23, 11, 99), PictureKind::Png},
        {MakePng(PngSpec{23, 11, 3, 4, Bytes(12 * 11, 0x21), {1, 2, 3, 4, 5, 6, 7, 8, 9}, {128}}), PictureKind::Png},
    };
    // Only the first 20 characters of the PNG message are compared, because its ending may differ
    // from one damaged file to another.
    const std::wstring pngError(ui::Text(resources::TextId::PngError).substr(0, 20));
    // A fixed seed makes the same damage in every run, so a failure can be repeated.
    std::uint32_t seed = 12345;
    // A linear congruential step; the unsigned arithmetic wraps at 32 bits by design. The low bits
    // of such a generator repeat quickly, which is why the replacement bytes are taken from the
    // top eight.
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    int loaded = 0, failed = 0;
    for (int round = 0; round < 300; ++round) {
        for (const auto& [original, kind] : originals) {
            Bytes b = original;
            const int changes = 1 + next() % 6;
            for (int i = 0; i < changes; ++i) b[next() % b.size()] = static_cast<std::uint8_t>(next() >> 24);
            // About one file in four is also cut, possibly down to nothing.
            if (next() % 4 == 0) b.resize(next() % b.size());
            std::wstring path = dir.Write(kind == PictureKind::Bitmap ? L"d.bmp" : kind == PictureKind::Png ? L"d.png" : L"d.jpg", b);
            std::wstring m = ErrorOf([&] { LoadPicture(path, kind); });
            if (m == L"") {
                ++loaded;
            } else {
                ++failed;
                // A damaged first byte can make the file read as another kind (by its name).
                const bool known = m == L"Bitmap image is not valid" || m == L"Stream read error" ||
                                   m.rfind(L"System Error.  Code: ", 0) == 0 || m.rfind(L"JPEG error #", 0) == 0 ||
                                   m.rfind(pngError, 0) == 0;
                EXPECT_TRUE(known) << testing::PrintToString(m);
            }
        }
    }
    // Both counters must move: if no file loaded, or none failed, the damage would be too heavy or
    // too light to test anything.
    EXPECT_GT(loaded, 0);
    EXPECT_GT(failed, 0);
}

}  // namespace
