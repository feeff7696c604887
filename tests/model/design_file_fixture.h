#pragma once
// Shared pieces of the design-file tests: a scratch folder, a recognisable
// design and palette, a snapshot of everything a file can change, and a
// builder of current-layout files that notes where each section starts, and a
// way to run a step as an ordinary user.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "model/design.h"
#include "model/design_file.h"
#include "model/design_ops.h"
#include "model/file_bytes_builder.h"
#include "palette/design_palette.h"
#include "platform/raster/colour_table.h"

namespace lw::test {

class TScratchFolder {
public:
    TScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lw-file-XXXXXX").string();
        if (char* made = ::mkdtemp(pattern.data())) Path = made;
    }
    ~TScratchFolder() {
        std::error_code ec;
        std::filesystem::permissions(Path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(Path, ec);
    }
    std::string File(const std::string& name) const { return Path + "/" + name; }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(Path))
            names.push_back(e.path().filename().string());
        return names;
    }
    std::string Path;
};

// Runs `body` as an unprivileged user and returns its result (0 for success,
// anything else names the failed step). Root passes every permission check,
// so for root it runs in a child process as nobody; what it changes in
// memory stays in the child, what it does to files is seen by the caller.
inline int AsUnprivileged(const std::function<int()>& body) {
    if (::geteuid() != 0) return body();
    const pid_t child = ::fork();
    if (child < 0) return 100;
    if (child == 0) {
        const uid_t nobody = 65534;
        if (::setgroups(0, nullptr) != 0 || ::setresgid(nobody, nobody, nobody) != 0 ||
            ::setresuid(nobody, nobody, nobody) != 0)
            ::_exit(101);
        ::_exit(body());
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return 102;
    return WEXITSTATUS(status);
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline TThreadName Name30(const std::string& text) {
    TThreadName name{};
    name.fill(' ');
    std::memcpy(name.data(), text.data(), std::min<size_t>(text.size(), 30));
    name[30] = 0;
    return name;
}

// A palette unlike the default one: entry i is (i, 255 - i, 7i mod 256),
// named "N<i>", symbol 221 - i.
inline void MakeTestPalette(TDesignPalette& p) {
    for (int i = 0; i < kPaletteEntries; ++i) {
        p.Colours[i] = {uint8_t(i), uint8_t(255 - i), uint8_t((7 * i) % 256), 1};
        p.Names[i] = i == 0 ? TThreadName{} : Name30("N" + std::to_string(i));
        p.Symbols[i] = int16_t(i == 0 ? 0 : 221 - i);
    }
}

inline TDesignObject* AddText(TDesign& d, int32_t x, int32_t y, int32_t w, int32_t h,
                              const char* text, uint8_t colour) {
    auto* o = new TDesignObject;
    o->Kind = kObjectText;
    o->X = x, o->Y = y, o->W = w, o->H = h;
    std::strncpy(o->Text, text, 30);
    o->Colour = colour;
    o->Font.lfHeight = -24;
    o->Font.lfWeight = 700;
    o->Font.lfItalic = 1;
    o->Font.lfPitchAndFamily = 0x12;
    std::strncpy(o->Font.lfFaceName, "Liberation Serif", 31);
    d.DesignObjects->Insert(o);
    return o;
}

// A bitmap object whose picture holds design entries `entries` row by row.
inline TDesignObject* AddBitmap(TDesign& d, int32_t x, int32_t y, int32_t bw, int32_t bh,
                                const std::vector<int>& entries) {
    auto* o = new TDesignObject;
    o->Kind = kObjectBitmap;
    o->X = x, o->Y = y, o->W = bw, o->H = bh;
    o->Image = std::make_unique<TBitmap>(bw, bh);
    for (int32_t j = 0; j < bh; ++j)
        for (int32_t i = 0; i < bw; ++i)
            o->Image->SetPixel(i, j, DesignPixel(entries[size_t(j * bw + i)]));
    d.DesignObjects->Insert(o);
    return o;
}

// Everything a load may change, to see that a refused load changed nothing.
struct TSnapshot {
    std::vector<uint8_t> Bytes;
    bool Modified, Untitled;
    int Preset;
    int32_t Lines, Objects;
    TThreadName Name0;
    bool operator==(const TSnapshot&) const = default;
};

inline TSnapshot Snap(const TDesign& d, const TDesignPalette& p) {
    return {DesignFileBytes(d, p),    d.Modified, d.Untitled, d.Preset, d.BackLines->Count(),
            d.DesignObjects->Count(), p.Names[0]};
}

// A design in an edited state: 300 x 200, some stitches, lines, an object,
// a petite, a tent, a knot and a bead.
inline void MakeEditedDesign(TDesign& d, TDesignPalette& p) {
    ASSERT_TRUE(SetDesignSize(d, 2));
    MakeTestPalette(p);
    std::strcpy(d.DesignTitle, "Before");
    d.Fabric = {18, {240, 234, 218}};
    d.Stitch(299, 199) = {9, 9, 1, 0};
    d.Back(10, 10) = bsLeft;
    d.BackLines->Insert(new TBackLine(1, 2, 3, 4, 5));
    AddText(d, 1, 1, 4, 2, "old", 3);
    ASSERT_TRUE(d.EnsurePartGrid());
    d.PartColumn(20)[30].SetSlot(qBottomLeft, 6, true);
    d.PartColumn(20)[30].SetSlot(psTentRise, 7, false);
    ASSERT_TRUE(d.Knots.Set({40, 41, 8, 0}));
    ASSERT_TRUE(d.Beads.Set({41, 41, 9, 25}));
    d.Modified = true;
    d.Untitled = true;
}

// A current-layout file built by hand, with the offset of each section.
struct TCurrentFile {
    TSixByteReal Version = kVersion1197;
    int32_t Width = 150, Height = 100;
    std::string Title = "T";
    std::map<std::pair<int, int>, std::array<uint8_t, 4>> Cells; // (x, y) -> file bytes
    struct Line {
        int16_t X1, Y1, X2, Y2;
        uint8_t Colour;
    };
    std::vector<Line> Lines;
    std::optional<int32_t> LineCount; // none: the real count
    TBytes Objects;
    int32_t ObjectCount = 0;
    TBytes Tail; // after the symbols

    std::map<std::string, size_t> Offsets;

    std::vector<uint8_t> Build() {
        TBytes b;
        Offsets["version"] = b.Size();
        b.Real(Version);
        Offsets["size"] = b.Size();
        b.I32(Width).I32(Height);
        Offsets["title"] = b.Size();
        b.Text(Title);
        Offsets["colours"] = b.Size();
        for (int i = 0; i < 220; ++i)
            b.Raw({uint8_t(i), uint8_t(i), uint8_t(i), 1});
        Offsets["names"] = b.Size();
        for (int i = 1; i < 220; ++i)
            b.Text("D" + std::to_string(i));
        Offsets["cells"] = b.Size();
        for (int32_t y = 0; y < Height; ++y)
            for (int32_t x = 0; x < Width; ++x) {
                auto it = Cells.find({x, y});
                if (it == Cells.end())
                    b.Fill(4);
                else
                    b.Raw(it->second.data(), 4);
            }
        Offsets["line count"] = b.Size();
        b.I32(LineCount ? *LineCount : int32_t(Lines.size()));
        Offsets["lines"] = b.Size();
        for (const Line& l : Lines)
            b.I16(l.X1).I16(l.Y1).I16(l.X2).I16(l.Y2).U8(l.Colour);
        Offsets["object count"] = b.Size();
        b.I32(ObjectCount);
        Offsets["objects"] = b.Size();
        b.Append(Objects);
        Offsets["symbols"] = b.Size();
        for (int i = 1; i < 220; ++i)
            b.I16(int16_t(i));
        Offsets["end"] = b.Size();
        b.Append(Tail);
        return b.Bytes;
    }
};

inline TAskLaterVersion Answer(bool ok, int* asked = nullptr) {
    return [ok, asked] {
        if (asked) ++*asked;
        return ok;
    };
}

} // namespace lw::test
