#include "palette/thread_charts.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <vector>

#include "palette/thread_catalogue.h"

namespace lw {
namespace {

// Builds a row with its number padded to the fixed 31-byte field, so the table
// below can list the plain numbers.
constexpr TThreadColour Row(std::string_view number, uint8_t red, uint8_t green, uint8_t blue) {
    TThreadColour row{};
    int i = 0;
    for (; i < 30 && i < static_cast<int>(number.size()); ++i)
        row.Number[i] = number[i];
    for (; i < 30; ++i)
        row.Number[i] = ' ';
    row.Number[30] = '\0';
    row.Red = red;
    row.Green = green;
    row.Blue = blue;
    return row;
}

// The chart's own rows and colours, in the maker's chart order. A row the
// catalogue knows shows the catalogue's colour instead (ChartWithCatalogue).
// clang-format off
constexpr TThreadColour kDmc[] = {
    Row("3713", 173, 148, 159), Row("761", 162, 130, 136), Row("760", 157, 99, 103),
    Row("3712", 162, 86, 88), Row("3328", 140, 60, 61), Row("347", 127, 44, 42),
    Row("948", 181, 169, 170), Row("754", 161, 139, 136), Row("353", 185, 142, 140),
    Row("352", 177, 105, 102), Row("351", 170, 80, 76), Row("350", 161, 58, 55),
    Row("349", 139, 41, 39), Row("817", 135, 39, 33), Row("894", 164, 102, 126),
    Row("893", 162, 73, 93), Row("892", 153, 52, 68), Row("891", 148, 44, 55),
    Row("819", 175, 162, 170), Row("818", 176, 157, 168), Row("776", 182, 140, 153),
    Row("3326", 175, 123, 137), Row("899", 158, 88, 102), Row("335", 148, 63, 77),
    Row("309", 138, 50, 57), Row("326", 122, 32, 40), Row("957", 179, 113, 140),
    Row("956", 172, 82, 112), Row("963", 184, 157, 166), Row("3716", 178, 137, 152),
    Row("962", 165, 99, 119), Row("961", 154, 78, 96), Row("3708", 167, 109, 130),
    Row("3706", 166, 87, 103), Row("3705", 152, 57, 62), Row("666", 134, 32, 22),
    Row("321", 138, 32, 25), Row("304", 140, 42, 42), Row("498", 139, 38, 38),
    Row("816", 138, 44, 39), Row("815", 122, 37, 33), Row("814", 100, 35, 35),
    Row("902", 88, 42, 44), Row("225", 194, 176, 182), Row("224", 161, 124, 127),
    Row("223", 151, 93, 98), Row("3722", 136, 79, 80), Row("3721", 123, 60, 61),
    Row("221", 104, 46, 40), Row("778", 163, 136, 146), Row("3727", 134, 108, 122),
    Row("316", 132, 97, 106), Row("3726", 101, 66, 73), Row("315", 92, 56, 57),
    Row("3354", 162, 117, 135), Row("3733", 156, 91, 108), Row("3731", 143, 68, 81),
    Row("3350", 137, 56, 70), Row("3689", 194, 157, 181), Row("3688", 152, 102, 121),
    Row("3687", 155, 79, 104), Row("3685", 109, 51, 59), Row("605", 178, 132, 161),
    Row("604", 177, 114, 151), Row("603", 159, 75, 109), Row("602", 163, 62, 101),
    Row("601", 155, 50, 77), Row("600", 138, 39, 52), Row("3743", 136, 133, 148),
    Row("3042", 120, 110, 121), Row("3041", 77, 59, 70), Row("3740", 69, 46, 56),
    Row("3609", 171, 121, 160), Row("3608", 175, 107, 148), Row("3607", 159, 71, 116),
    Row("718", 146, 58, 91), Row("917", 129, 49, 77), Row("915", 124, 41, 53),
    Row("554", 153, 120, 154), Row("553", 137, 94, 138), Row("552", 106, 60, 102),
    Row("550", 75, 39, 65), Row("211", 173, 157, 191), Row("210", 148, 126, 168),
    Row("209", 146, 116, 169), Row("208", 109, 78, 127), Row("794", 112, 126, 153),
    Row("793", 84, 93, 122), Row("792", 46, 54, 93), Row("791", 39, 39, 68),
    Row("3747", 146, 151, 177), Row("341", 135, 142, 174), Row("340", 109, 112, 160),
    Row("3746", 89, 89, 142), Row("333", 69, 66, 119), Row("327", 82, 56, 85),
    Row("3753", 173, 179, 192), Row("3752", 151, 162, 176), Row("932", 112, 127, 147),
    Row("931", 88, 107, 122), Row("930", 59, 73, 85), Row("3750", 27, 41, 53),
    Row("828", 166, 182, 194), Row("827", 147, 167, 187), Row("813", 96, 123, 148),
    Row("826", 66, 100, 136), Row("825", 39, 70, 110), Row("824", 26, 52, 81),
    Row("3756", 173, 174, 188), Row("775", 146, 152, 167), Row("3325", 123, 143, 171),
    Row("3755", 101, 126, 160), Row("334", 106, 133, 169), Row("322", 74, 107, 145),
    Row("312", 44, 71, 107), Row("311", 30, 50, 74), Row("336", 35, 52, 76),
    Row("823", 31, 33, 49), Row("939", 26, 28, 35), Row("800", 131, 145, 168),
    Row("809", 112, 130, 166), Row("799", 77, 101, 138), Row("798", 64, 98, 146),
    Row("797", 44, 62, 103), Row("796", 37, 57, 100), Row("820", 12, 29, 63),
    Row("747", 145, 157, 176), Row("3761", 132, 150, 174), Row("519", 121, 147, 175),
    Row("518", 75, 110, 137), Row("3760", 72, 103, 133), Row("517", 61, 102, 141),
    Row("996", 89, 147, 201), Row("995", 24, 101, 161), Row("3766", 109, 139, 161),
    Row("807", 72, 110, 132), Row("806", 51, 93, 121), Row("3765", 41, 77, 104),
    Row("598", 95, 118, 126), Row("597", 82, 113, 128), Row("964", 104, 134, 137),
    Row("959", 101, 139, 140), Row("958", 63, 114, 109), Row("943", 47, 98, 83),
    Row("928", 153, 153, 156), Row("927", 126, 132, 133), Row("926", 111, 126, 127),
    Row("3768", 87, 107, 110), Row("924", 41, 62, 61), Row("504", 157, 166, 159),
    Row("503", 132, 146, 132), Row("502", 92, 117, 102), Row("501", 66, 92, 79),
    Row("500", 32, 53, 39), Row("993", 122, 161, 151), Row("992", 83, 129, 117),
    Row("991", 41, 84, 71), Row("564", 132, 161, 145), Row("563", 101, 137, 116),
    Row("562", 67, 110, 79), Row("561", 31, 67, 48), Row("966", 106, 127, 101),
    Row("955", 147, 167, 148), Row("954", 116, 149, 120), Row("913", 116, 155, 122),
    Row("912", 85, 131, 97), Row("911", 69, 120, 76), Row("910", 55, 116, 62),
    Row("909", 46, 101, 53), Row("369", 175, 180, 163), Row("368", 126, 147, 117),
    Row("320", 90, 117, 87), Row("367", 71, 98, 65), Row("319", 40, 63, 38),
    Row("890", 32, 58, 32), Row("3348", 146, 148, 101), Row("3347", 90, 105, 59),
    Row("3346", 61, 78, 36), Row("3345", 37, 55, 20), Row("895", 28, 48, 22),
    Row("704", 87, 123, 53), Row("703", 86, 129, 61), Row("702", 74, 121, 62),
    Row("701", 65, 116, 63), Row("700", 59, 112, 53), Row("699", 46, 93, 54),
    Row("989", 103, 137, 95), Row("988", 101, 136, 91), Row("987", 76, 109, 72),
    Row("986", 64, 100, 62), Row("524", 123, 138, 117), Row("523", 113, 133, 111),
    Row("522", 103, 124, 99), Row("520", 65, 87, 59), Row("772", 165, 190, 156),
    Row("3364", 116, 139, 100), Row("3363", 96, 123, 90), Row("3362", 64, 88, 57),
    Row("907", 97, 127, 41), Row("906", 85, 126, 42), Row("905", 67, 107, 43),
    Row("904", 57, 98, 44), Row("472", 149, 170, 115), Row("471", 116, 140, 81),
    Row("470", 100, 123, 65), Row("469", 87, 107, 54), Row("937", 75, 95, 52),
    Row("936", 66, 86, 49), Row("935", 63, 84, 56), Row("934", 56, 75, 48),
    Row("3053", 125, 139, 109), Row("3052", 107, 118, 86), Row("3051", 79, 91, 59),
    Row("3013", 143, 148, 111), Row("3012", 124, 124, 81), Row("3011", 92, 94, 58),
    Row("581", 87, 106, 44), Row("580", 68, 92, 36), Row("734", 139, 139, 81),
    Row("733", 128, 130, 64), Row("732", 101, 101, 48), Row("731", 91, 93, 39),
    Row("730", 93, 94, 45), Row("834", 170, 165, 108), Row("833", 141, 133, 75),
    Row("832", 143, 130, 71), Row("831", 118, 113, 59), Row("830", 112, 104, 61),
    Row("829", 98, 96, 56), Row("746", 189, 202, 189), Row("677", 192, 191, 153),
    Row("676", 190, 180, 133), Row("729", 164, 146, 91), Row("680", 147, 131, 76),
    Row("3047", 136, 142, 110), Row("3046", 143, 141, 99), Row("3045", 134, 123, 84),
    Row("727", 181, 177, 112), Row("726", 192, 176, 90), Row("725", 176, 151, 71),
    Row("783", 164, 132, 65), Row("782", 148, 113, 49), Row("781", 139, 105, 46),
    Row("780", 119, 86, 41), Row("745", 207, 205, 160), Row("744", 192, 180, 118),
    Row("743", 201, 176, 97), Row("742", 192, 150, 66), Row("741", 177, 126, 50),
    Row("740", 190, 112, 55), Row("608", 169, 74, 43), Row("606", 159, 61, 31),
    Row("3078", 146, 154, 108), Row("445", 161, 168, 100), Row("307", 170, 169, 53),
    Row("444", 163, 146, 31), Row("973", 176, 163, 42), Row("972", 184, 147, 44),
    Row("971", 182, 109, 53), Row("970", 183, 104, 53), Row("947", 183, 94, 58),
    Row("946", 157, 75, 45), Row("900", 160, 83, 56), Row("3341", 178, 120, 104),
    Row("3340", 179, 102, 75), Row("922", 180, 123, 82), Row("921", 153, 97, 60),
    Row("920", 127, 77, 41), Row("919", 128, 78, 42), Row("918", 120, 77, 46),
    Row("3770", 166, 159, 153), Row("951", 174, 163, 155), Row("945", 168, 138, 123),
    Row("3774", 188, 173, 171), Row("950", 175, 148, 139), Row("3773", 149, 109, 93),
    Row("3064", 153, 109, 89), Row("407", 147, 105, 88), Row("3772", 134, 91, 74),
    Row("632", 103, 60, 42), Row("722", 179, 112, 74), Row("721", 160, 73, 33),
    Row("720", 148, 66, 31), Row("402", 163, 113, 79), Row("3776", 143, 80, 46),
    Row("301", 111, 55, 22), Row("400", 90, 41, 12), Row("300", 71, 31, 9),
    Row("712", 186, 183, 182), Row("739", 178, 167, 157), Row("738", 169, 148, 121),
    Row("437", 173, 136, 101), Row("436", 175, 129, 87), Row("435", 159, 106, 61),
    Row("434", 129, 76, 38), Row("433", 107, 61, 32), Row("801", 87, 49, 25),
    Row("898", 76, 51, 31), Row("938", 61, 39, 21), Row("3371", 46, 30, 18),
    Row("3779", 187, 149, 144), Row("758", 192, 145, 134), Row("3778", 169, 106, 89),
    Row("356", 145, 74, 57), Row("355", 112, 43, 24), Row("3777", 98, 37, 20),
    Row("ECRU", 180, 176, 173), Row("543", 190, 174, 165), Row("842", 177, 159, 149),
    Row("841", 167, 143, 126), Row("840", 125, 105, 83), Row("839", 87, 59, 41),
    Row("838", 80, 55, 38), Row("3033", 165, 154, 147), Row("3782", 173, 153, 134),
    Row("3032", 141, 122, 96), Row("3781", 92, 70, 48), Row("3031", 60, 45, 30),
    Row("422", 175, 144, 102), Row("420", 104, 75, 36), Row("869", 101, 69, 37),
    Row("977", 176, 116, 64), Row("976", 136, 78, 29), Row("975", 99, 50, 20),
    Row("WHITE", 250, 250, 250), Row("3024", 128, 124, 121), Row("3023", 138, 129, 114),
    Row("3022", 114, 107, 91), Row("3787", 85, 72, 56), Row("3021", 63, 48, 35),
    Row("822", 180, 174, 167), Row("644", 159, 149, 130), Row("642", 141, 129, 110),
    Row("640", 114, 97, 78), Row("3790", 104, 84, 65), Row("372", 151, 129, 98),
    Row("371", 134, 113, 78), Row("370", 110, 88, 53), Row("613", 149, 138, 112),
    Row("612", 116, 102, 75), Row("611", 94, 75, 49), Row("610", 76, 60, 35),
    Row("453", 139, 123, 123), Row("452", 133, 117, 116), Row("451", 125, 117, 114),
    Row("535", 74, 69, 61), Row("3072", 182, 179, 182), Row("648", 149, 143, 138),
    Row("647", 131, 126, 116), Row("646", 127, 120, 110), Row("645", 96, 89, 76),
    Row("844", 67, 61, 49), Row("762", 160, 158, 165), Row("415", 129, 126, 130),
    Row("318", 121, 118, 120), Row("414", 91, 87, 87), Row("317", 84, 82, 84),
    Row("413", 54, 53, 51), Row("3799", 41, 41, 37), Row("310", 11, 14, 4),
};
// clang-format on
static_assert(std::size(kDmc) == kDmcRows);

constexpr TThreadColour kAnchor[] = {
    Row("704", 95, 132, 0),
    Row("703", 62, 120, 0),
};
static_assert(std::size(kAnchor) == kAnchorRows);

std::string_view NumberOf(const TThreadColour& row) {
    std::string_view number(row.Number, sizeof row.Number - 1);
    return number.substr(0, number.find(' '));
}

// The chart's rows in their order, each with its catalogue colour where the
// catalogue has the thread, then the catalogue's other threads in its order.
std::vector<TThreadColour> ChartWithCatalogue(std::span<const TThreadColour> rows,
                                              EThreadBrand brand) {
    const auto threads = CatalogueThreads(brand);
    std::vector<bool> charted(threads.size(), false);
    std::vector<TThreadColour> chart(rows.begin(), rows.end());
    for (TThreadColour& row : chart) {
        const TCatalogueThread* thread = FindThread(brand, NumberOf(row));
        if (thread == nullptr) continue;
        row.Red = thread->Colour.Red;
        row.Green = thread->Colour.Green;
        row.Blue = thread->Colour.Blue;
        charted[static_cast<size_t>(thread - threads.data())] = true;
    }
    for (size_t t = 0; t < threads.size(); ++t)
        if (!charted[t])
            chart.push_back(Row(threads[t].Number, threads[t].Colour.Red, threads[t].Colour.Green,
                                threads[t].Colour.Blue));
    return chart;
}

} // namespace

std::span<const TThreadColour> DmcChart() {
    static const std::vector<TThreadColour> chart = ChartWithCatalogue(kDmc, EThreadBrand::Dmc);
    return chart;
}
std::span<const TThreadColour> AnchorChart() {
    static const std::vector<TThreadColour> chart =
        ChartWithCatalogue(kAnchor, EThreadBrand::Anchor);
    return chart;
}

int DmcRowOfThread(std::string_view number) {
    const auto chart = DmcChart();
    // Each row's catalogue thread, found once: the look-up runs per palette
    // entry of a file being read.
    static const std::vector<const TCatalogueThread*> threadOfRow = [chart] {
        std::vector<const TCatalogueThread*> threads;
        for (const TThreadColour& row : chart)
            threads.push_back(FindThread(EThreadBrand::Dmc, NumberOf(row)));
        return threads;
    }();
    for (size_t r = 0; r < chart.size(); ++r)
        if (SameNumberText(NumberOf(chart[r]), number)) return static_cast<int>(r);
    const TCatalogueThread* thread = FindThread(EThreadBrand::Dmc, number);
    if (thread == nullptr) return -1;
    const auto at = std::find(threadOfRow.begin(), threadOfRow.end(), thread);
    return at == threadOfRow.end() ? -1 : static_cast<int>(at - threadOfRow.begin());
}

std::span<const TRgb> DmcColours() {
    static const std::vector<TRgb> colours = [] {
        std::vector<TRgb> all;
        for (const TThreadColour& row : DmcChart())
            all.push_back(row.Rgb());
        return all;
    }();
    return colours;
}

} // namespace lw
