// The design file: golden bytes of each layout, round trips, the version
// thresholds and the size switch.
#include "model/design_file.h"

#include <gtest/gtest.h>

#include "model/design_file_fixture.h"

namespace lw {
namespace {

using test::TBytes;

// The design behind the golden current-layout file.
void MakeGoldenDesign(TDesign& d, TDesignPalette& p) {
    test::MakeTestPalette(p);
    std::strcpy(d.DesignTitle, "Roses");
    d.DesignTitle[10] = 'x'; // a byte after the NUL, kept as held
    d.Stitch(3, 0) = {5, 5, 1, 0};
    d.Back(3, 0) = bsTop | bsFall;
    d.Stitch(149, 99) = {219, 0, 0, 0};
    d.Back(0, 99) = bsRise;
    d.Stitch(7, 50) = {0, 0, 1, 0}; // a diagonal alone is stored too
    d.BackLines->Insert(new TBackLine(0, 0, 150, 100, 7));
    d.BackLines->Insert(new TBackLine(-3, 5, 10, 20, 219));
    test::AddText(d, 5, 6, 10, 3, "Hello", 12);
    test::AddBitmap(d, 20, 30, 2, 1, {3, 219});
    auto* other = new TDesignObject;
    other->Kind = 7;
    other->X = 1, other->Y = 2, other->W = 3, other->H = 4;
    d.DesignObjects->Insert(other);
}

std::vector<uint8_t> GoldenBytes() {
    TBytes b;
    b.Raw({0x84, 0x52, 0xB8, 0x1E, 0x85, 0x3F}); // 11.97
    b.I32(150).I32(100);
    b.Raw({'R', 'o', 's', 'e', 's', 0, 0, 0, 0, 0, 'x'}).Fill(20);
    for (int i = 0; i < 220; ++i)
        b.Raw({uint8_t(i), uint8_t(255 - i), uint8_t((7 * i) % 256), 1});
    for (int i = 1; i < 220; ++i) {
        std::string name = "N" + std::to_string(i);
        name.resize(30, ' ');
        b.Text(name);
    }
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 150; ++x) {
            if (x == 3 && y == 0)
                b.Raw({5, 5, 1, bsTop | bsFall});
            else if (x == 149 && y == 99)
                b.Raw({219, 0, 0, 0});
            else if (x == 0 && y == 99)
                b.Raw({0, 0, 0, bsRise});
            else if (x == 7 && y == 50)
                b.Raw({0, 0, 1, 0});
            else
                b.Fill(4);
        }
    b.I32(2);
    b.I16(0).I16(0).I16(150).I16(100).U8(7);
    b.I16(-3).I16(5).I16(10).I16(20).U8(219);
    b.I32(3);
    // Text object: head, text, LOGFONT, colour.
    b.U8(0).I32(5).I32(6).I32(10).I32(3).Text("Hello");
    b.I16(-24).I16(0).I16(0).I16(0).I16(700);
    b.Raw({1, 0, 0, 0, 0, 0, 0, 0x12}).Text("Liberation Serif", 32);
    b.U8(12);
    // Bitmap object 2 x 1: values column by column, padding at x = 2, y = 1.
    b.U8(1).I32(20).I32(30).I32(2).I32(1).I32(2).I32(1);
    b.I16(3).I16(0).I16(219).I16(0).I16(0).I16(0);
    // Any other kind ends after the extent.
    b.U8(7).I32(1).I32(2).I32(3).I32(4);
    for (int i = 1; i < 220; ++i)
        b.I16(int16_t(221 - i));
    return b.Bytes;
}

TEST(DesignFile, WritesTheGoldenCurrentLayout) {
    TDesign d;
    TDesignPalette p;
    MakeGoldenDesign(d, p);
    const std::vector<uint8_t> golden = GoldenBytes();
    EXPECT_EQ(golden.size(), 7714u + 60000u + 4 + 18 + 4 + 99 + 37 + 17 + 438);
    EXPECT_EQ(DesignFileSize(d), golden.size());
    EXPECT_EQ(DesignFileBytes(d, p), golden);

    test::TScratchFolder folder;
    d.Modified = true;
    const TFileResult saved = SaveDesign(d, p, folder.File("golden.tpz"));
    ASSERT_TRUE(saved.Ok) << saved.Message;
    EXPECT_FALSE(d.Modified);
    EXPECT_FALSE(d.Untitled);
    EXPECT_EQ(test::ReadBytes(folder.File("golden.tpz")), golden);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"golden.tpz"}); // no temporary left
}

TEST(DesignFile, ReadsTheGoldenCurrentLayoutIntoEveryField) {
    TDesign d;
    TDesignPalette p;
    test::MakeEditedDesign(d, p);
    p.Colours.fill({1, 2, 3, 1});
    const std::vector<uint8_t> golden = GoldenBytes();

    const TFileResult r = LoadDesignBytes(d, p, golden, {});
    ASSERT_TRUE(r.Ok) << r.Message;
    EXPECT_EQ(r.Repaired, 0);
    EXPECT_EQ(d.DesignWidth, 150);
    EXPECT_EQ(d.DesignHeight, 100);
    EXPECT_EQ(d.Preset, 0);
    EXPECT_STREQ(d.DesignTitle, "Roses");
    EXPECT_EQ(d.DesignTitle[10], 'x');
    EXPECT_FALSE(d.Modified);
    EXPECT_FALSE(d.Untitled);

    const TStitchCell c = d.Stitch(3, 0);
    EXPECT_EQ(std::vector<int>({c.UpperColour, c.LowerColour, c.Diagonal, c.Reserved}),
              std::vector<int>({5, 5, 1, 0}));
    EXPECT_EQ(d.Back(3, 0), bsTop | bsFall);
    EXPECT_EQ(d.Stitch(149, 99).UpperColour, 219);
    EXPECT_EQ(d.Back(0, 99), bsRise);
    EXPECT_EQ(d.Stitch(7, 50).Diagonal, 1);
    EXPECT_EQ(d.Stitch(150, 100).UpperColour, 0); // the extra row and column stay empty
    EXPECT_EQ(d.Back(150, 0), 0);

    ASSERT_EQ(d.BackLines->Count(), 2);
    EXPECT_EQ(d.BackLineAt(1).X1, -3);
    EXPECT_EQ(d.BackLineAt(1).Y2, 20);
    EXPECT_EQ(d.BackLineAt(1).Colour, 219);

    ASSERT_EQ(d.DesignObjects->Count(), 3);
    const TDesignObject& text = d.ObjectAt(0);
    EXPECT_EQ(text.Kind, kObjectText);
    EXPECT_STREQ(text.Text, "Hello");
    EXPECT_EQ(text.Colour, 12);
    EXPECT_EQ(text.Font.lfHeight, -24);
    EXPECT_EQ(text.Font.lfWeight, 700);
    EXPECT_EQ(text.Font.lfItalic, 1);
    EXPECT_EQ(text.Font.lfPitchAndFamily, 0x12);
    EXPECT_STREQ(text.Font.lfFaceName, "Liberation Serif");
    EXPECT_EQ(text.Image, nullptr);
    EXPECT_EQ(text.Fresh, 1);

    const TDesignObject& bitmap = d.ObjectAt(1);
    EXPECT_EQ(bitmap.Kind, kObjectBitmap);
    EXPECT_EQ(std::vector<int>({bitmap.X, bitmap.Y, bitmap.W, bitmap.H}),
              std::vector<int>({20, 30, 2, 1}));
    ASSERT_NE(bitmap.Image, nullptr);
    EXPECT_EQ(bitmap.Image->Width(), 2);
    EXPECT_EQ(bitmap.Image->Height(), 1);
    EXPECT_EQ(bitmap.Image->Pixel(0, 0), DesignPixel(3));
    EXPECT_EQ(bitmap.Image->Pixel(1, 0), DesignPixel(219));
    EXPECT_EQ(bitmap.ScaledImage, nullptr);
    EXPECT_EQ(bitmap.Fresh, 1);

    const TDesignObject& other = d.ObjectAt(2);
    EXPECT_EQ(other.Kind, 7);
    EXPECT_EQ(other.H, 4);
    EXPECT_EQ(other.Image, nullptr);
    EXPECT_EQ(other.Text[0], 0);

    EXPECT_EQ(p.Colours[0], (TPaletteEntry{0, 255, 0, 1}));
    EXPECT_EQ(p.Colours[219], (TPaletteEntry{219, 36, uint8_t((7 * 219) % 256), 1}));
    EXPECT_EQ(p.Names[12], test::Name30("N12"));
    EXPECT_EQ(p.Symbols[1], 220);
    EXPECT_EQ(p.Symbols[219], 2);

    // And back: every byte the file defines comes out again.
    EXPECT_EQ(DesignFileBytes(d, p), golden);
}

TEST(DesignFile, ObjectRecordSizes) {
    // Kind + X, Y, W, H is 17 bytes; a 2 x 1 picture adds 8 + 3 x 2 x 2.
    struct Case {
        const char* what;
        void (*add)(TDesign&);
        uint64_t bytes;
    };
    const Case cases[] = {
        {"bitmap 2 x 1",
         [](TDesign& d) {
             test::AddBitmap(d, 0, 0, 2, 1, {1, 2});
         },
         37},
        {"text", [](TDesign& d) { test::AddText(d, 0, 0, 1, 1, "a", 1); }, 17 + 31 + 50 + 1},
        {"other kind",
         [](TDesign& d) {
             auto* o = new TDesignObject;
             o->Kind = 200;
             d.DesignObjects->Insert(o);
         },
         17},
        {"bitmap without picture",
         [](TDesign& d) {
             auto* o = new TDesignObject;
             o->Kind = kObjectBitmap;
             d.DesignObjects->Insert(o);
         },
         17 + 8 + 2},
    };
    for (const Case& c : cases) {
        TDesign d;
        TDesignPalette p;
        const size_t before = DesignFileBytes(d, p).size();
        c.add(d);
        const std::vector<uint8_t> bytes = DesignFileBytes(d, p);
        EXPECT_EQ(bytes.size() - before, c.bytes) << c.what;
        EXPECT_EQ(DesignFileSize(d), bytes.size()) << c.what;
        // Each reads back to the same bytes.
        TDesign back;
        TDesignPalette bp;
        ASSERT_TRUE(LoadDesignBytes(back, bp, bytes, {}).Ok) << c.what;
        EXPECT_EQ(DesignFileBytes(back, bp), bytes) << c.what;
    }
}

TEST(DesignFile, PicturePixelsAreColumnByColumnWithPaddingIgnored) {
    test::TCurrentFile f;
    f.ObjectCount = 1;
    // 3 x 2 picture: values for x = 0..3, y = 0..2; padding holds junk.
    f.Objects.U8(1).I32(0).I32(0).I32(3).I32(2).I32(3).I32(2);
    const int values[4][3] = {{1, 2, 999}, {3, 4, -7}, {5, 6, 300}, {-1, 500, 8}};
    for (auto& column : values)
        for (int v : column)
            f.Objects.I16(int16_t(v));
    TDesign d;
    TDesignPalette p;
    const TFileResult r = LoadDesignBytes(d, p, f.Build(), {});
    ASSERT_TRUE(r.Ok) << r.Message;
    EXPECT_EQ(r.Repaired, 0); // the padding is never looked at
    const TBitmap& image = *d.ObjectAt(0).Image;
    const int expected[2][3] = {{1, 3, 5}, {2, 4, 6}}; // [y][x]
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(image.Pixel(x, y), DesignPixel(expected[y][x]));

    // Written back, the padding becomes 0.
    const std::vector<uint8_t> out = DesignFileBytes(d, p);
    test::TCurrentFile clean;
    clean.ObjectCount = 1;
    clean.Objects.U8(1).I32(0).I32(0).I32(3).I32(2).I32(3).I32(2);
    for (int x = 0; x <= 3; ++x)
        for (int y = 0; y <= 2; ++y)
            clean.Objects.I16(int16_t(x < 3 && y < 2 ? expected[y][x] : 0));
    EXPECT_EQ(out, clean.Build());
}

TEST(DesignFile, PictureColumnsLongerThanTheReadBuffer) {
    // 2 x 600000 pixels: each column's values (1.2 MB) exceed the reader's
    // buffer, so they are read value by value; through a file and from memory.
    TDesign d;
    TDesignPalette p;
    auto* o = new TDesignObject;
    o->Kind = kObjectBitmap;
    o->Image = std::make_unique<TBitmap>(2, 600000);
    for (int32_t y = 0; y < 600000; ++y) {
        o->Image->SetPixel(0, y, DesignPixel(y % 220));
        o->Image->SetPixel(1, y, DesignPixel((y * 7) % 220));
    }
    d.DesignObjects->Insert(o);
    std::vector<uint8_t> bytes = DesignFileBytes(d, p);
    // One value out of range in the second column.
    const size_t second = 7714 + 60000 + 4 + 4 + 17 + 8 + 600001 * 2;
    bytes[second + 2 * 12345] = 0xFF;
    bytes[second + 2 * 12345 + 1] = 0x7F;

    test::TScratchFolder folder;
    test::WriteBytes(folder.File("tall.tpz"), bytes);
    TDesign a, b;
    TDesignPalette pa, pb;
    const TFileResult ra = LoadDesignFile(a, pa, folder.File("tall.tpz"), {});
    const TFileResult rb = LoadDesignBytes(b, pb, bytes, {});
    ASSERT_TRUE(ra.Ok) << ra.Message;
    ASSERT_TRUE(rb.Ok) << rb.Message;
    EXPECT_EQ(ra.Repaired, 1);
    o->Image->SetPixel(1, 12345, DesignPixel(0));
    EXPECT_EQ(*a.ObjectAt(0).Image, *o->Image);
    EXPECT_EQ(*b.ObjectAt(0).Image, *o->Image);
}

TEST(DesignFile, OutOfRangeValuesReadAsSafeValues) {
    test::TCurrentFile f;
    f.Title = std::string(31, 'A'); // no NUL at all
    f.Cells[{0, 0}] = {250, 3, 1, 0x1F};
    f.Lines.push_back({0, 0, 1, 1, 240});
    f.ObjectCount = 2;
    f.Objects.U8(1).I32(0).I32(0).I32(2).I32(1).I32(2).I32(1);
    f.Objects.I16(-1).I16(0).I16(300).I16(0).I16(0).I16(0);
    f.Objects.U8(0).I32(0).I32(0).I32(1).I32(1).Text("t").Fill(50).U8(230);
    std::vector<uint8_t> bytes = f.Build();
    // Symbol of entry 5 out of range, symbol of entry 6 zero.
    const size_t symbols = f.Offsets["symbols"];
    bytes[symbols + 8] = 0xFF, bytes[symbols + 9] = 0x7F;
    bytes[symbols + 10] = 0, bytes[symbols + 11] = 0;

    TDesign d;
    TDesignPalette p;
    const TFileResult r = LoadDesignBytes(d, p, bytes, {});
    ASSERT_TRUE(r.Ok) << r.Message;
    // title, upper colour, mask, line colour, two pixels, text colour, two symbols
    EXPECT_EQ(r.Repaired, 9);
    EXPECT_EQ(std::string(d.DesignTitle), std::string(30, 'A'));
    EXPECT_EQ(d.Stitch(0, 0).UpperColour, 0);
    EXPECT_EQ(d.Stitch(0, 0).LowerColour, 3);
    EXPECT_EQ(d.Back(0, 0), 0x0F);
    EXPECT_EQ(d.BackLineAt(0).Colour, 0);
    EXPECT_EQ(d.ObjectAt(0).Image->Pixel(0, 0), DesignPixel(0));
    EXPECT_EQ(d.ObjectAt(0).Image->Pixel(1, 0), DesignPixel(0));
    EXPECT_EQ(d.ObjectAt(1).Colour, 0);
    EXPECT_EQ(p.Symbols[5], 5);
    EXPECT_EQ(p.Symbols[6], 6);
    EXPECT_EQ(p.Symbols[7], 7);
}

// A symbol number is kept as stored whenever its low byte names a symbol
// (that is the symbol shown), so the file's bytes survive a round trip; only
// numbers whose low byte is 0 or above 220 are mended.
TEST(DesignFile, SymbolNumbersAreKeptWhereTheirLowByteNamesASymbol) {
    struct TCase {
        int entry;
        int16_t stored;
        int16_t read;
    };
    const TCase cases[] = {
        {7, 261, 261},   // low byte 5
        {8, 476, 476},   // low byte 220
        {9, -251, -251}, // 0xFF05: low byte 5
        {10, 256, 10},   // low byte 0
        {11, 221, 11},   // above 220
        {12, -1, 12},    // 0xFFFF
        {13, 220, 220},  // the last symbol itself
    };
    TDesign d;
    TDesignPalette p;
    for (const TCase& c : cases)
        p.SetSymbol(c.entry, c.stored);
    const std::vector<uint8_t> bytes = DesignFileBytes(d, p);
    TDesignFileImage image;
    const TFileResult r = ParseDesignBytes(bytes, image, {});
    ASSERT_TRUE(r.Ok) << r.Message;
    EXPECT_EQ(r.Repaired, 3);
    const std::vector<std::pair<int, int16_t>> repaired = {{10, 256}, {11, 221}, {12, -1}};
    EXPECT_EQ(image.RepairedSymbols, repaired);
    for (const TCase& c : cases)
        EXPECT_EQ(image.Symbols[size_t(c.entry)], c.read) << "entry " << c.entry;

    // Without repairs, loading and saving again gives the same bytes.
    TDesignPalette kept;
    for (const TCase& c : cases)
        if (c.read == c.stored) kept.SetSymbol(c.entry, c.stored);
    const std::vector<uint8_t> clean = DesignFileBytes(d, kept);
    TDesign loaded;
    TDesignPalette again;
    ASSERT_TRUE(LoadDesignBytes(loaded, again, clean, {}).Ok);
    EXPECT_EQ(again.Symbols[7], 261);
    EXPECT_EQ(DesignFileBytes(loaded, again), clean);
}

TEST(DesignFile, NonDesignPixelsAreWrittenAsFabric) {
    TDesign d;
    TDesignPalette p;
    TDesignObject* o = test::AddBitmap(d, 0, 0, 2, 1, {4, 4});
    o->Image->SetPixel(1, 0, kPixelBlack); // a fixed device colour, no palette entry
    const std::vector<uint8_t> bytes = DesignFileBytes(d, p);
    TDesign back;
    TDesignPalette bp;
    ASSERT_TRUE(LoadDesignBytes(back, bp, bytes, {}).Ok);
    EXPECT_EQ(back.ObjectAt(0).Image->Pixel(0, 0), DesignPixel(4));
    EXPECT_EQ(back.ObjectAt(0).Image->Pixel(1, 0), DesignPixel(0));
}

TEST(DesignFile, RoundTripOfAFullSizeDesign) {
    TDesign d;
    TDesignPalette p;
    ASSERT_TRUE(SetDesignSize(d, 7)); // 800 x 1200
    uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    for (int32_t x = 0; x < d.DesignWidth; ++x)
        for (int32_t y = 0; y < d.DesignHeight; ++y) {
            const uint32_t v = next();
            d.Stitch(x, y) = {uint8_t(v % 220), uint8_t((v >> 8) % 220), uint8_t(v >> 16), 0};
            d.Back(x, y) = uint8_t((v >> 24) & 0x0F);
        }
    for (int i = 0; i < 500; ++i)
        d.BackLines->Insert(new TBackLine(int16_t(next() % 801), int16_t(next() % 1201), 0, 0,
                                          uint8_t(next() % 220)));
    std::vector<int> pixels(40 * 30);
    for (int& v : pixels)
        v = int(next() % 220);
    test::AddBitmap(d, 5, 5, 40, 30, pixels);
    const std::vector<uint8_t> bytes = DesignFileBytes(d, p);

    test::TScratchFolder folder;
    ASSERT_TRUE(SaveDesign(d, p, folder.File("big.tpz")).Ok);
    TDesign back;
    TDesignPalette bp;
    const TFileResult r = LoadDesignFile(back, bp, folder.File("big.tpz"), {});
    ASSERT_TRUE(r.Ok) << r.Message;
    EXPECT_EQ(back.DesignWidth, 800);
    EXPECT_EQ(back.Preset, 7);
    for (int32_t x = 0; x < 800; x += 37)
        for (int32_t y = 0; y < 1200; y += 41) {
            ASSERT_EQ(std::memcmp(&back.Stitch(x, y), &d.Stitch(x, y), 4), 0) << x << "," << y;
            ASSERT_EQ(back.Back(x, y), d.Back(x, y));
        }
    EXPECT_EQ(*back.ObjectAt(0).Image, *d.ObjectAt(0).Image);
    EXPECT_EQ(DesignFileBytes(back, bp), bytes);
}

TEST(DesignFile, CurrentLayoutOfAnotherSizeSwitchesTheSize) {
    test::TCurrentFile f;
    f.Width = 300;
    f.Height = 200;
    f.Cells[{299, 199}] = {4, 4, 1, bsLeft};
    TDesign d; // 150 x 100
    TDesignPalette p;
    const TFileResult r = LoadDesignBytes(d, p, f.Build(), {});
    ASSERT_TRUE(r.Ok) << r.Message;
    EXPECT_EQ(d.DesignWidth, 300);
    EXPECT_EQ(d.DesignHeight, 200);
    EXPECT_EQ(d.Preset, 2);
    EXPECT_EQ(d.StitchGrid->Count1(), 301);
    EXPECT_EQ(d.BackGrid->Count2(), 201);
    EXPECT_EQ(d.Stitch(299, 199).UpperColour, 4);
    EXPECT_EQ(d.Back(299, 199), bsLeft);
}

TEST(DesignFile, LoadingTheSameSizeReplacesEveryCell) {
    TDesign d;
    TDesignPalette p;
    d.Stitch(10, 10) = {8, 8, 1, 0};
    d.Back(20, 20) = bsTop;
    test::TCurrentFile f;
    ASSERT_TRUE(LoadDesignBytes(d, p, f.Build(), {}).Ok);
    EXPECT_EQ(d.Stitch(10, 10).UpperColour, 0);
    EXPECT_EQ(d.Back(20, 20), 0);
}

// ---- Old layout -----------------------------------------------------------

std::vector<uint8_t> OldFile(double version, bool names) {
    TBytes b;
    b.Real(SixByteRealFromDouble(version));
    for (int i = 0; i < 16; ++i)
        b.Raw({uint8_t(10 + i), uint8_t(20 + i), uint8_t(30 + i), 1});
    if (names)
        for (int i = 1; i < 16; ++i)
            b.Text("OLD" + std::to_string(i));
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 150; ++x) {
            if (x == 0 && y == 0)
                b.Raw({1, 2, 1, bsTop});
            else if (x == 149 && y == 99)
                b.Raw({15, 15, 1, 0});
            else
                b.Fill(4);
        }
    return b.Bytes;
}

TEST(DesignFile, OldLayoutWithNames) {
    TDesign d;
    TDesignPalette p;
    test::MakeEditedDesign(d, p);
    const TDesignPalette before = p;
    const std::vector<uint8_t> file = OldFile(9.5, true);
    ASSERT_EQ(file.size(), 6u + 64 + 15 * 31 + 60000);
    int asked = 0;
    const TFileResult r = LoadDesignBytes(d, p, file, test::Answer(true, &asked));
    ASSERT_TRUE(r.Ok) << r.Message;
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(d.DesignWidth, 150);
    EXPECT_EQ(d.DesignHeight, 100);
    EXPECT_EQ(d.Preset, 0);
    EXPECT_EQ(d.BackLines->Count(), 0);
    EXPECT_EQ(d.DesignObjects->Count(), 0);
    EXPECT_STREQ(d.DesignTitle, "Before"); // the old layout has no title
    EXPECT_EQ(d.Stitch(0, 0).LowerColour, 2);
    EXPECT_EQ(d.Back(0, 0), bsTop);
    EXPECT_EQ(d.Stitch(149, 99).UpperColour, 15);
    EXPECT_FALSE(d.Modified);
    EXPECT_FALSE(d.Untitled);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(p.Colours[i],
                  (TPaletteEntry{uint8_t(10 + i), uint8_t(20 + i), uint8_t(30 + i), 1}));
    EXPECT_EQ(p.Names[0], before.Names[0]);
    EXPECT_EQ(std::string(p.Names[15].data()), "OLD15");
    for (int i = 16; i < 220; ++i) {
        EXPECT_EQ(p.Colours[i], before.Colours[i]) << i;
        EXPECT_EQ(p.Names[i], before.Names[i]) << i;
    }
    EXPECT_EQ(p.Symbols, before.Symbols);
}

TEST(DesignFile, OldLayoutOfVersionPointTwoHasNoNames) {
    for (double version : {0.2, 0.1, 0.0}) {
        TDesign d;
        TDesignPalette p;
        test::MakeTestPalette(p);
        const TDesignPalette before = p;
        const std::vector<uint8_t> file = OldFile(version, false);
        ASSERT_EQ(file.size(), 6u + 64 + 60000);
        const TFileResult r = LoadDesignBytes(d, p, file, {});
        ASSERT_TRUE(r.Ok) << version << ": " << r.Message;
        // The cells start right after the colours.
        EXPECT_EQ(d.Stitch(0, 0).UpperColour, 1) << version;
        EXPECT_EQ(d.Stitch(149, 99).UpperColour, 15) << version;
        EXPECT_EQ(p.Colours[3], (TPaletteEntry{13, 23, 33, 1}));
        EXPECT_EQ(p.Names, before.Names) << version;
    }
    // Just above 0.2 the names are there.
    TSixByteReal above = kVersion02;
    above.Bytes[1] += 1;
    TBytes b;
    b.Real(above);
    std::vector<uint8_t> rest = OldFile(0.5, true);
    b.Raw(rest.data() + 6, rest.size() - 6);
    TDesign d;
    TDesignPalette p;
    ASSERT_TRUE(LoadDesignBytes(d, p, b.Bytes, {}).Ok);
    EXPECT_EQ(std::string(p.Names[1].data()), "OLD1");
}

TEST(DesignFile, SavingAnOldFileWritesTheCurrentLayout) {
    TDesign d;
    TDesignPalette p;
    ASSERT_TRUE(LoadDesignBytes(d, p, OldFile(9.5, true), {}).Ok);
    const std::vector<uint8_t> out = DesignFileBytes(d, p);
    TDesignFileImage image;
    ASSERT_TRUE(ParseDesignBytes(out, image, {}).Ok);
    EXPECT_EQ(image.Layout, TFileLayout::Current);
    EXPECT_EQ(image.Version, kWrittenVersion);
    EXPECT_EQ(image.Colours[5], (TPaletteEntry{15, 25, 35, 1}));
    EXPECT_EQ(std::string(image.Names[5].data()), "OLD5");
    EXPECT_EQ(image.StitchGrid->At(149, 99)[0], 15);
}

// ---- Versions -------------------------------------------------------------

TEST(DesignFile, VersionThresholds) {
    struct Case {
        TSixByteReal version;
        bool asks;
        TFileLayout layout;
    };
    TSixByteReal above1197 = kVersion1197;
    above1197.Bytes[1] += 1;
    TSixByteReal below10 = kVersion10;
    below10.Bytes[0] -= 1; // 5.0
    const Case cases[] = {
        {kVersion10, false, TFileLayout::Current},
        {SixByteRealFromDouble(11.0), false, TFileLayout::Current},
        {kVersion1197, false, TFileLayout::Current},
        {above1197, true, TFileLayout::Current},
        {SixByteRealFromDouble(12.0), true, TFileLayout::Current},
        {SixByteRealFromDouble(9.99), false, TFileLayout::Old16},
        {below10, false, TFileLayout::Old16},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes;
        if (c.layout == TFileLayout::Current) {
            test::TCurrentFile f;
            f.Version = c.version;
            bytes = f.Build();
        } else {
            bytes = OldFile(SixByteRealToDouble(c.version), true);
        }
        int asked = 0;
        TDesignFileImage image;
        const TFileResult r = ParseDesignBytes(bytes, image, test::Answer(true, &asked));
        ASSERT_TRUE(r.Ok) << SixByteRealToDouble(c.version) << ": " << r.Message;
        EXPECT_EQ(asked, c.asks ? 1 : 0) << SixByteRealToDouble(c.version);
        EXPECT_EQ(image.Layout, c.layout) << SixByteRealToDouble(c.version);
    }
}

TEST(DesignFile, LaterVersionCancelChangesNothing) {
    test::TCurrentFile f;
    f.Version = SixByteRealFromDouble(12.0);
    f.Width = 300;
    f.Height = 200;
    const std::vector<uint8_t> bytes = f.Build();
    test::TScratchFolder folder;
    test::WriteBytes(folder.File("new.tpz"), bytes);

    TDesign d;
    TDesignPalette p;
    test::MakeEditedDesign(d, p);
    ASSERT_TRUE(SetDesignSize(d, 0));
    d.Stitch(1, 1) = {2, 2, 1, 0};
    const test::TSnapshot before = test::Snap(d, p);
    int announced = 0;
    p.Subscribe([&](const void*) { ++announced; });

    int asked = 0;
    TFileResult r = LoadDesign(d, p, folder.File("new.tpz"), test::Answer(false, &asked), &d);
    EXPECT_FALSE(r.Ok);
    EXPECT_TRUE(r.Cancelled);
    EXPECT_EQ(r.Message, kLaterVersionText);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(announced, 0);
    EXPECT_EQ(test::Snap(d, p), before);

    // No way to ask counts as Cancel.
    r = LoadDesign(d, p, folder.File("new.tpz"), {}, &d);
    EXPECT_TRUE(r.Cancelled);
    EXPECT_EQ(test::Snap(d, p), before);

    // OK goes on and loads it.
    r = LoadDesign(d, p, folder.File("new.tpz"), test::Answer(true, &asked), &d);
    ASSERT_TRUE(r.Ok) << r.Message;
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(d.DesignWidth, 300);
    EXPECT_EQ(announced, 1);
}

TEST(DesignFile, LoadDesignAnnouncesWithTheSenderAndLeavesModifiedFalse) {
    TDesign d;
    TDesignPalette p;
    d.Modified = true;
    std::vector<const void*> senders;
    // A window that marks the design changed on every announcement.
    const int token = p.Subscribe([&](const void* sender) {
        senders.push_back(sender);
        d.Modified = true;
    });
    test::TCurrentFile f;
    test::TScratchFolder folder;
    test::WriteBytes(folder.File("a.tpz"), f.Build());
    ASSERT_TRUE(LoadDesign(d, p, folder.File("a.tpz"), {}, &d).Ok);
    EXPECT_EQ(senders, std::vector<const void*>{&d});
    EXPECT_FALSE(d.Modified);
    EXPECT_FALSE(d.Untitled);
    // A refused file announces nothing.
    EXPECT_FALSE(LoadDesign(d, p, folder.File("missing.tpz"), {}, &d).Ok);
    EXPECT_EQ(senders.size(), 1u);
    p.Unsubscribe(token);
}

TEST(DesignFile, TrailingBytesAreIgnored) {
    test::TCurrentFile f;
    f.Tail.Fill(123, 0xEE);
    TDesignFileImage image;
    const TFileResult r = ParseDesignBytes(f.Build(), image, {});
    ASSERT_TRUE(r.Ok) << r.Message;
    EXPECT_EQ(image.TrailingBytes, 123u);
    const std::vector<uint8_t> old = [] {
        TBytes b;
        std::vector<uint8_t> v = OldFile(5.0, true);
        b.Raw(v.data(), v.size()).Fill(7);
        return b.Bytes;
    }();
    ASSERT_TRUE(ParseDesignBytes(old, image, {}).Ok);
    EXPECT_EQ(image.TrailingBytes, 7u);
}

TEST(DesignFile, ReadingFromAFileMatchesReadingTheBytes) {
    // Large enough that the reader refills its buffer many times, with objects
    // straddling the buffer edges.
    TDesign d;
    TDesignPalette p;
    ASSERT_TRUE(SetDesignSize(d, 6));
    for (int i = 0; i < 3000; ++i)
        d.BackLines->Insert(
            new TBackLine(int16_t(i % 1200), int16_t(i % 800), 3, 4, uint8_t(i % 220)));
    for (int k = 0; k < 5; ++k) {
        std::vector<int> pixels(300 * 201);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = int((i * 7 + k) % 220);
        test::AddBitmap(d, k, k, 300, 201, pixels);
        test::AddText(d, k, k, 3, 3, "txt", uint8_t(k));
    }
    d.Stitch(1199, 799) = {1, 2, 3, 0};
    const std::vector<uint8_t> bytes = DesignFileBytes(d, p);
    test::TScratchFolder folder;
    test::WriteBytes(folder.File("big.tpz"), bytes);
    TDesign a, b;
    TDesignPalette pa, pb;
    ASSERT_TRUE(LoadDesignFile(a, pa, folder.File("big.tpz"), {}).Ok);
    ASSERT_TRUE(LoadDesignBytes(b, pb, bytes, {}).Ok);
    EXPECT_EQ(DesignFileBytes(a, pa), bytes);
    EXPECT_EQ(DesignFileBytes(b, pb), bytes);
}

} // namespace
} // namespace lw
