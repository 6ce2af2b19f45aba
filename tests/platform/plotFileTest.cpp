/*
 * Checks the plot file format. A written plot must read back equal and rewrite to the same bytes,
 * and the text must be indented and readable. A hand-written file must get the stated defaults for
 * keys it leaves out. The listed faults must be refused with a message naming the place. Random
 * plots come from a fixed seed and stay inside the limits the check enforces, so the round trip
 * reaches texts, numbers and colours at their extremes. kValid is a good file that each bad case
 * changes with Replaced, and ErrorOfFile runs reading and checking together to get one message.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "errorOf.h"
#include "mathObjects.h"
#include "plotFile.h"

namespace {

/// A text of up to 12 characters from a set with quotes, backslashes, control characters, umlauts
/// and characters outside the basic plane, which the file must carry unchanged.
std::string RandomText(std::mt19937& random) {
    // The umlaut, the euro sign and the mathematical x are each whole multi-byte UTF-8 pieces, so
    // the text stays valid UTF-8 however the pieces are combined.
    static const std::vector<std::string> pieces = {"a", "x", " ", "\"", "\\",  "\n", "\t", "\x01", "ä",
                                                    "€", "𝑥", "(", "^",  "1.5", "{",  "]",  "/"};
    std::string text;
    // A length of 0 can be drawn and gives the empty text.
    const int length = std::uniform_int_distribution(0, 12)(random);
    for (int i = 0; i < length; ++i)
        text += pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random)];
    return text;
}

/// Any finite double: every exponent, subnormals and the extremes included.
double RandomNumber(std::mt19937& random) {
    static const double special[] = {0.0, -0.0, 1E308, -1.7976931348623157E308, 5E-324, 0.1, -10, 1E-7};
    // One draw in four picks a special value: zero of both signs, the extremes of magnitude, or a
    // few ordinary numbers.
    if (std::uniform_int_distribution(0, 3)(random) == 0)
        return special[std::uniform_int_distribution(0, 7)(random)];
    // Starting at infinity makes the loop draw at least once.
    double value = std::numeric_limits<double>::infinity();
    // Reinterpreting 64 random bits reaches every exponent, subnormals included. The loop redraws
    // on an infinity or a NaN, which a JSON number cannot carry.
    while (!std::isfinite(value)) {
        const uint64_t bits = std::uniform_int_distribution<uint64_t>()(random);
        std::memcpy(&value, &bits, sizeof value);
    }
    return value;
}

int32_t RandomInt(std::mt19937& random, int32_t smallest, int32_t largest) {
    return std::uniform_int_distribution(smallest, largest)(random);
}

bool RandomFlag(std::mt19937& random) {
    return std::uniform_int_distribution(0, 1)(random) == 1;
}

TWindowPlace RandomPlace(std::mt19937& random) {
    // Width and height run from 1 to 100000, the range the session check allows, as the case of
    // the window of no width shows.
    return {RandomInt(random, -1'000'000, 1'000'000), RandomInt(random, -1'000'000, 1'000'000),
            RandomInt(random, 1, 100'000), RandomInt(random, 1, 100'000), RandomFlag(random)};
}

TPlotFile RandomPlot(std::mt19937& random) {
    TPlotFile plot;
    // Between none and four formulas and parameters are drawn, so empty lists are written and read
    // too.
    for (int i = RandomInt(random, 0, 4); i > 0; --i)
        plot.formulas.push_back(
            {RandomText(random), RandomFlag(random), RandomFlag(random), RandomInt(random, 0, clWhite)});
    for (int i = RandomInt(random, 0, 4); i > 0; --i)
        plot.parameters.push_back(
            {RandomText(random), RandomNumber(random), RandomNumber(random), RandomNumber(random),
             RandomText(random), RandomText(random), RandomText(random), RandomInt(random, 0, clWhite),
             RandomInt(random, 0, clWhite), RandomFlag(random), RandomFlag(random), RandomNumber(random)});
    // The scale is ten to a power between -99 and 99, inside the magnitude of 1E-100 to 1E100 that
    // the check demands. scaleY is always negative and three quarters of that size.
    const double scale = std::pow(10.0, std::uniform_real_distribution(-99.0, 99.0)(random));
    // The origin bounds and the grid range of 1 to the int32 maximum stay inside the limits the
    // bad-file cases below show.
    plot.view = {RandomInt(random, -100'000'000, 100'000'000),
                 RandomInt(random, -100'000'000, 100'000'000),
                 RandomFlag(random) ? scale : -scale,
                 -scale * 0.75,
                 RandomInt(random, 1, std::numeric_limits<int32_t>::max()),
                 RandomInt(random, 1, std::numeric_limits<int32_t>::max()),
                 RandomInt(random, -1000, 1000),
                 RandomFlag(random)};
    plot.toggles = {RandomFlag(random), RandomFlag(random), RandomFlag(random), RandomFlag(random),
                    RandomFlag(random), RandomFlag(random), RandomFlag(random), RandomFlag(random)};
    // About half of the plots carry no session, so the optional part is both left out and written.
    if (RandomFlag(random))
        plot.session = TPlotSession{RandomPlace(random), RandomPlace(random), RandomPlace(random),
                                    RandomText(random), RandomFlag(random)};
    return plot;
}

/// A small valid file with one formula and one parameter; the cases below change one part of it.
const char* const kValid = R"json({
  "korvex": 1,
  "formulas": [ {"text": "sin(a x)", "longVariables": false, "checked": true, "color": "clRed"} ],
  "parameters": [ {"name": "a", "start": -2, "end": 2, "step": 0.5,
                   "colorFrom": "clBlue", "colorTo": "$00408040", "gradient": true} ],
  "view": {"originX": 300, "originY": 200, "scaleX": 50, "scaleY": -50, "gridX": 50, "gridY": 50,
           "zoomSteps": 0, "centered": false},
  "toggles": {"grid": true, "derivatives": false, "extrema": true, "doubleBuffer": true,
              "simpleZoom": false, "extremaLocus": false, "skipJumps": true}
})json";

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    // Throwing when the piece is not found keeps a case from quietly testing the unchanged file
    // after kValid is edited. Only the first occurrence is replaced.
    if (at == std::string::npos) throw std::logic_error("not in the file: " + from);
    return text.replace(at, from.size(), to);
}

/// The message of reading and checking text, or "" when the file is good.
std::string ErrorOfFile(const std::string& text) {
    // CheckPlotFile only runs on what ReadPlotFile returned, so a syntax error is reported before
    // any check.
    return ErrorOf([&] { CheckPlotFile(ReadPlotFile(QByteArray::fromStdString(text))); });
}

} // namespace

TEST(PlotFile, WritingAndReadingGivesTheSamePlotForRandomPlots) {
    // A fixed seed makes a failure repeat with the same plot, which the streamed text shows.
    std::mt19937 random(20);
    for (int i = 0; i < 2000; ++i) {
        const TPlotFile plot = RandomPlot(random);
        const QByteArray text = WritePlotFile(plot);
        TPlotFile read;
        ASSERT_NO_THROW(read = ReadPlotFile(text)) << text.toStdString();
        // Equality covers the whole plot, so any value the text form loses or changes fails, and
        // the file's text is printed.
        ASSERT_EQ(read, plot) << text.toStdString();
        // Writing what was read must give the very same bytes, so numbers must be printed in a
        // form that reads back exactly.
        ASSERT_EQ(WritePlotFile(read), text);
    }
}

TEST(PlotFile, IsReadableText) {
    TPlotFile plot;
    plot.formulas.push_back({"sin(a x)", false, true, clRed});
    const std::string text = WritePlotFile(plot).toStdString();
    EXPECT_NE(text.find("\"korvex\": 1"), std::string::npos) << text;
    EXPECT_NE(text.find("\"text\": \"sin(a x)\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"color\": \"clRed\""), std::string::npos) << text;
    // A newline followed by four spaces only appears if nested members are indented.
    EXPECT_NE(text.find("\n    "), std::string::npos) << "indented:\n" << text;
}

TEST(PlotFile, ReadsWhatTheFormatDescribes) {
    // Reading alone does not run CheckPlotFile; that check is called separately further down.
    const TPlotFile plot = ReadPlotFile(kValid);
    ASSERT_EQ(plot.formulas.size(), 1u);
    EXPECT_EQ(plot.formulas[0], (TPlotFormula{"sin(a x)", false, true, clRed}));
    ASSERT_EQ(plot.parameters.size(), 1u);
    // The row texts the file leaves out are the numbers in the number format; a file without the
    // slider's keys (written before there were sliders) sweeps, with the slider at the start.
    EXPECT_EQ(plot.parameters[0],
              (TPlotParameter{"a", -2, 2, 0.5, "-2", "2", "0.5", clBlue, 0x408040, true, false, -2}));
    // With the slider keys present, the flag is set and the value 1.5 replaces the start of -2
    // that a file without them gets.
    const std::string onSlider =
        Replaced(kValid, "\"gradient\": true", "\"gradient\": true, \"slider\": true, \"value\": 1.5");
    EXPECT_EQ(ReadPlotFile(QByteArray::fromStdString(onSlider)).parameters[0],
              (TPlotParameter{"a", -2, 2, 0.5, "-2", "2", "0.5", clBlue, 0x408040, true, true, 1.5}));
    EXPECT_EQ(plot.view, (TPlotView{300, 200, 50, -50, 50, 50, 0, false}));
    // A file written before the legend has no "legend": the legend is off.
    EXPECT_EQ(plot.toggles, (TPlotToggles{true, false, true, true, false, false, true, false}));
    // Adding the key after skipJumps switches the legend on. The legend is the one toggle kValid
    // leaves to its default.
    EXPECT_TRUE(
        ReadPlotFile(Replaced(kValid, "\"skipJumps\": true", "\"skipJumps\": true, \"legend\": true").c_str())
            .toggles.legend);
    // kValid has no "session", so the optional session stays empty.
    EXPECT_FALSE(plot.session);
    EXPECT_NO_THROW(CheckPlotFile(plot));
    // Keys of later versions of the format that this one does not know are left alone.
    EXPECT_EQ(ReadPlotFile(QByteArray::fromStdString(
                  Replaced(kValid, "\"korvex\": 1,", "\"korvex\": 1, \"notes\": [],"))),
              plot);
}

TEST(PlotFile, ABadFileIsRefusedWithWhatIsWrongAndWhere) {
    struct TCase {
        const char* name;
        std::string text;
        std::string message;
    };
    const std::string valid = kValid;
    // Each case changes kValid in one place. The expected text is a prefix of the message, so for
    // syntax errors only the line and the column label are pinned, and the reader's own wording
    // after them may vary.
    const TCase cases[] = {
        {"empty", "", "Zeile 1, Spalte 1: "},
        {"syntax error, line and column", Replaced(valid, "\"checked\": true,", "\"checked\": true,,"),
         "Zeile 3, Spalte "},
        {"cut off", valid.substr(0, 200), "Zeile "},
        {"not an object", "[1, 2]", "Das ist keine Korvex-Plotdatei: sie ist kein JSON-Objekt."},
        {"no version", Replaced(valid, "\"korvex\": 1,", ""),
         "Das ist keine Korvex-Plotdatei: \"korvex\" fehlt."},
        {"newer version", Replaced(valid, "\"korvex\": 1,", "\"korvex\": 2,"),
         "Die Datei ist von einer neueren Version von Korvex geschrieben (Format 2); diese liest Format 1."},
        {"version 0", Replaced(valid, "\"korvex\": 1,", "\"korvex\": 0,"),
         "\"korvex\" muss eine ganze Zahl von 1 bis 1 sein."},
        {"version as text", Replaced(valid, "\"korvex\": 1,", "\"korvex\": \"1\","),
         "\"korvex\" muss eine ganze Zahl von 1 bis 1 sein."},
        {"formulas not a list", Replaced(valid, "\"formulas\": [", "\"formulas\": {\"a\": 1}, \"x\": ["),
         "\"formulas\" muss eine Liste sein."},
        {"formula not an object", Replaced(valid, "\"formulas\": [ {", "\"formulas\": [ 3, {"),
         "Formel 1: muss ein Objekt sein."},
        {"missing colour", Replaced(valid, ", \"color\": \"clRed\"", ""), "Formel 1: \"color\" fehlt."},
        {"unknown colour", Replaced(valid, "\"clRed\"", "\"clReddish\""),
         "Formel 1: \"color\" ist keine Farbe: 'clReddish' ist kein gültiger Integerwert"},
        {"colour of 25 bits", Replaced(valid, "\"clRed\"", "\"$01000000\""),
         "Formel 1: \"color\" ist keine Farbe: Rot, Grün und Blau haben je 8 Bit."},
        {"negative colour", Replaced(valid, "\"clRed\"", "\"-1\""),
         "Formel 1: \"color\" ist keine Farbe: Rot, Grün und Blau haben je 8 Bit."},
        {"check mark as text", Replaced(valid, "\"checked\": true", "\"checked\": \"ja\""),
         "Formel 1: \"checked\" muss true oder false sein."},
        {"formula text as number", Replaced(valid, "\"sin(a x)\"", "3"),
         "Formel 1: \"text\" muss ein Text sein."},
        {"start as text", Replaced(valid, "\"start\": -2", "\"start\": \"-2\""),
         "Parameter 1: \"start\" muss eine Zahl sein."},
        {"slider as text", Replaced(valid, "\"gradient\": true", "\"gradient\": true, \"slider\": \"ja\""),
         "Parameter 1: \"slider\" muss true oder false sein."},
        {"slider's value as text",
         Replaced(valid, "\"gradient\": true", "\"gradient\": true, \"value\": \"1\""),
         "Parameter 1: \"value\" muss eine Zahl sein."},
        {"number beyond a double", Replaced(valid, "\"start\": -2", "\"start\": -1e999"), "Zeile 4, Spalte "},
        {"scale 0", Replaced(valid, "\"scaleX\": 50", "\"scaleX\": 0"),
         "\"view\": \"scaleX\" muss dem Betrag nach zwischen 1E-100 und 1E100 liegen."},
        {"scale too large", Replaced(valid, "\"scaleY\": -50", "\"scaleY\": -1e101"),
         "\"view\": \"scaleY\" muss dem Betrag nach zwischen 1E-100 und 1E100 liegen."},
        {"grid 0", Replaced(valid, "\"gridX\": 50", "\"gridX\": 0"),
         "\"view\": \"gridX\" muss eine ganze Zahl von 1 bis 2147483647 sein."},
        {"grid not whole", Replaced(valid, "\"gridY\": 50", "\"gridY\": 2.5"),
         "\"view\": \"gridY\" muss eine ganze Zahl von 1 bis 2147483647 sein."},
        {"origin too far", Replaced(valid, "\"originX\": 300", "\"originX\": 100000001"),
         "\"view\": \"originX\" muss eine ganze Zahl von -100000000 bis 100000000 sein."},
        {"missing switch", Replaced(valid, "\"skipJumps\": true", "\"skipjumps\": true"),
         "\"toggles\": \"skipJumps\" fehlt."},
        {"legend as text", Replaced(valid, "\"skipJumps\": true", "\"skipJumps\": true, \"legend\": 1"),
         "\"toggles\": \"legend\" muss true oder false sein."},
        {"window of no width",
         Replaced(valid, "\"korvex\": 1,", R"json("korvex": 1, "session": {"file": "", "saved": false,
            "formulas": {"x": 0, "y": 0, "width": 0, "height": 10, "shown": true},
            "plot": {"x": 0, "y": 0, "width": 10, "height": 10, "shown": true},
            "parameters": {"x": 0, "y": 0, "width": 10, "height": 10, "shown": true}},)json"),
         "\"session\": \"formulas\": \"width\" muss eine ganze Zahl von 1 bis 100000 sein."},
        // What only the engine can tell: the formula's number in the list and its text go first.
        {"formula that does not parse", Replaced(valid, "\"sin(a x)\"", "\"sin()\""),
         "Formel 1 (\"sin()\"): \"Value\" expected, but not found"},
        {"formula without a derivative", Replaced(valid, "\"sin(a x)\"", "\"ln(0)\""),
         "Formel 1 (\"ln(0)\"): Gleitkommadivision durch Null"},
        {"parameter x", Replaced(valid, "\"name\": \"a\"", "\"name\": \"x\""),
         "Parameter 1 (\"x\"): das ist kein Name eines Parameters."},
        {"parameter in capitals", Replaced(valid, "\"name\": \"a\"", "\"name\": \"A\""),
         "Parameter 1 (\"A\"): das ist kein Name eines Parameters."},
        {"parameter of two names", Replaced(valid, "\"name\": \"a\"", "\"name\": \"a b\""),
         "Parameter 1 (\"a b\"): das ist kein Name eines Parameters."},
        {"parameter twice",
         Replaced(valid, "\"parameters\": [ {", R"json("parameters": [ {"name": "a", "start": 1, "end": 2,
            "step": 1, "colorFrom": "clRed", "colorTo": "clRed", "gradient": false}, {)json"),
         "Parameter 2 (\"a\"): der Name steht zweimal in der Liste."},
    };
    for (const TCase& c : cases) {
        const std::string message = ErrorOfFile(c.text);
        // Comparing a prefix of the expected length also fails when the message is shorter,
        // because substr then returns the whole shorter text.
        EXPECT_EQ(message.substr(0, c.message.size()), c.message) << c.name << ": " << message;
    }
}

TEST(PlotFile, AFormulaThatDoesNotParseIsNamedWithTheParsersMessage) {
    // The first formula is good, so the message must name the second one, counted from 1, followed
    // by its quoted text and the parser's own message.
    TPlotFile plot;
    plot.formulas = {{"x^2", false, true, clBlack}, {"x*", false, true, clRed}};
    const std::string message = ErrorOf([&] { CheckPlotFile(plot); });
    TKorvex engine;
    // The expected text is taken from the engine's parser itself, so the test does not rest on
    // that message's wording.
    const std::string parser = ErrorOf([&] { engine.Parse("x*", 0); });
    // This makes sure parsing "x*" fails at all; otherwise the expected message would be no more
    // than the prefix.
    ASSERT_FALSE(parser.empty());
    EXPECT_EQ(message, "Formel 2 (\"x*\"): " + parser);
}
