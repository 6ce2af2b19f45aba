/*
 * Converts a TPlotFile to and from JSON text. Writing builds one QJsonObject per record with the
 * small Object helpers. Reading parses the text, checks that the top level is an object and that
 * the version is supported, then walks the object with TReader, which fetches each key with a type
 * and range check and throws EKorvexError prefixed with the path to the value. Only keys that are
 * asked for are read, so extra keys are ignored, and optional keys are tested with Has first.
 * Session data is written and read only when it is present.
 */
#include "plotFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <cmath>
#include <limits>

#include "korvexError.h"
#include "mathObjects.h"
#include "viewLimits.h"

namespace {

/// Window places beyond these are no screen's.
constexpr int32_t kFarthestWindow = 1'000'000;
// The largest window width or height accepted from a file; window positions use kFarthestWindow in
// both directions.
constexpr int32_t kLargestWindow = 100'000;

// Colours are stored as the text ColorToString gives, and TReader::Color reads them back with
// StringToColor.
QJsonValue ColorValue(int32_t color) {
    return QString::fromStdString(ColorToString(color));
}

QJsonValue TextValue(const std::string& text) {
    return QString::fromStdString(text);
}

QJsonObject FormulaObject(const TPlotFormula& formula) {
    return {{"text", TextValue(formula.text)},
            {"longVariables", formula.longVariables},
            {"checked", formula.checked},
            {"color", ColorValue(formula.color)}};
}

QJsonObject ParameterObject(const TPlotParameter& parameter) {
    return {{"name", TextValue(parameter.name)},
            {"start", parameter.start},
            {"end", parameter.end},
            {"step", parameter.step},
            {"startText", TextValue(parameter.startText)},
            {"endText", TextValue(parameter.endText)},
            {"stepText", TextValue(parameter.stepText)},
            {"colorFrom", ColorValue(parameter.colorFrom)},
            {"colorTo", ColorValue(parameter.colorTo)},
            {"gradient", parameter.gradient},
            {"slider", parameter.slider},
            {"value", parameter.value}};
}

QJsonObject ViewObject(const TPlotView& view) {
    return {{"originX", view.originX},     {"originY", view.originY},  {"scaleX", view.scaleX},
            {"scaleY", view.scaleY},       {"gridX", view.gridX},      {"gridY", view.gridY},
            {"zoomSteps", view.zoomSteps}, {"centered", view.centered}};
}

QJsonObject TogglesObject(const TPlotToggles& toggles) {
    return {{"grid", toggles.grid},
            {"derivatives", toggles.derivatives},
            {"extrema", toggles.extrema},
            {"doubleBuffer", toggles.doubleBuffer},
            {"simpleZoom", toggles.simpleZoom},
            {"extremaLocus", toggles.extremaLocus},
            {"skipJumps", toggles.skipJumps},
            {"legend", toggles.legend}};
}

QJsonObject PlaceObject(const TWindowPlace& place) {
    return {{"x", place.x},
            {"y", place.y},
            {"width", place.width},
            {"height", place.height},
            {"shown", place.shown}};
}

/// One object of the file while it is read: its values by key, and where it stands, for messages.
class TReader {
  public:
    // where is the prefix for every message. It is empty at the top level; for nested objects it
    // is the chain of keys and list entries leading here, each ending in a colon and a blank.
    TReader(QJsonObject object, std::string where) : object_(std::move(object)), where_(std::move(where)) {}

    bool Has(const char* key) const { return object_.contains(QLatin1String(key)); }

    // The message is the prefix, the quoted key, then the complaint; a missing scaleX inside view
    // gives "view": "scaleX" fehlt.
    [[noreturn]] void Fail(const char* key, const std::string& what) const {
        throw EKorvexError(where_ + "\"" + key + "\" " + what);
    }

    // Every typed getter goes through here, so a missing key is reported the same way whatever
    // type was expected.
    QJsonValue Value(const char* key) const {
        const QJsonValue value = object_.value(QLatin1String(key));
        if (value.isUndefined()) Fail(key, "fehlt.");
        return value;
    }

    bool Flag(const char* key) const {
        const QJsonValue value = Value(key);
        if (!value.isBool()) Fail(key, "muss true oder false sein.");
        return value.toBool();
    }

    std::string Text(const char* key) const {
        const QJsonValue value = Value(key);
        if (!value.isString()) Fail(key, "muss ein Text sein.");
        return value.toString().toStdString();
    }

    double Number(const char* key) const {
        const QJsonValue value = Value(key);
        // A number that is not finite is refused as well.
        if (!value.isDouble() || !std::isfinite(value.toDouble())) Fail(key, "muss eine Zahl sein.");
        return value.toDouble();
    }

    int32_t Integer(const char* key, int32_t smallest, int32_t largest) const {
        const QJsonValue value = Value(key);
        // A non-number becomes NaN, which fails every comparison below and so gets the same
        // message as a number out of range.
        const double number = value.isDouble() ? value.toDouble() : std::numeric_limits<double>::quiet_NaN();
        // The range test runs before the cast, so the cast only sees whole numbers that fit. For
        // example, 2.5 fails the floor test, and 3e9 fails the range test against the int32
        // maximum.
        if (!(number >= smallest && number <= largest && number == std::floor(number)))
            Fail(key, "muss eine ganze Zahl von " + std::to_string(smallest) + " bis " +
                          std::to_string(largest) + " sein.");
        return static_cast<int32_t>(number);
    }

    // Two failures are possible: text that StringToColor rejects, with its own message appended,
    // and a value outside 0 to clWhite.
    int32_t Color(const char* key) const {
        const std::string text = Text(key);
        int32_t color = 0;
        try {
            color = StringToColor(text);
        } catch (const EKorvexError& error) {
            Fail(key, std::string("ist keine Farbe: ") + error.what());
        }
        if (color < 0 || color > clWhite) Fail(key, "ist keine Farbe: Rot, Grün und Blau haben je 8 Bit.");
        return color;
    }

    TReader Object(const char* key) const {
        const QJsonValue value = Value(key);
        if (!value.isObject()) Fail(key, "muss ein Objekt sein.");
        // The child's prefix appends this key, so messages from nested values name the whole path.
        return {value.toObject(), where_ + "\"" + key + "\": "};
    }

    /// The objects of a list, each named by what and its number, counted from 1.
    std::vector<TReader> List(const char* key, const std::string& what) const {
        const QJsonValue value = Value(key);
        if (!value.isArray()) Fail(key, "muss eine Liste sein.");
        std::vector<TReader> items;
        const QJsonArray array = value.toArray();
        for (qsizetype index = 0; index < array.size(); ++index) {
            // Items are named for people and counted from 1, so at the top level the second
            // formula's messages begin with "Formel 2: ".
            const std::string name = what + " " + std::to_string(index + 1) + ": ";
            // An entry that is not an object has no key, so it is reported here directly under its
            // item name.
            if (!array[index].isObject()) throw EKorvexError(where_ + name + "muss ein Objekt sein.");
            items.emplace_back(array[index].toObject(), where_ + name);
        }
        return items;
    }

  private:
    QJsonObject object_;
    std::string where_;
};

TPlotFormula ReadFormula(const TReader& reader) {
    TPlotFormula formula;
    formula.text = reader.Text("text");
    formula.longVariables = reader.Flag("longVariables");
    formula.checked = reader.Flag("checked");
    formula.color = reader.Color("color");
    return formula;
}

/// A row text the file leaves out is the number in the number format.
std::string RowText(const TReader& reader, const char* key, double number) {
    // A present text is taken as written, even when it differs from the number; an absent one
    // becomes FormatNumber of the number.
    return reader.Has(key) ? reader.Text(key) : FormatNumber(number);
}

TPlotParameter ReadParameter(const TReader& reader) {
    TPlotParameter parameter;
    parameter.name = reader.Text("name");
    parameter.start = reader.Number("start");
    parameter.end = reader.Number("end");
    parameter.step = reader.Number("step");
    parameter.startText = RowText(reader, "startText", parameter.start);
    parameter.endText = RowText(reader, "endText", parameter.end);
    parameter.stepText = RowText(reader, "stepText", parameter.step);
    parameter.colorFrom = reader.Color("colorFrom");
    parameter.colorTo = reader.Color("colorTo");
    parameter.gradient = reader.Flag("gradient");
    // An absent slider means false, but a slider that is present and not a boolean still fails in
    // Flag.
    parameter.slider = reader.Has("slider") && reader.Flag("slider");
    // An absent value starts at the parameter's start.
    parameter.value = reader.Has("value") ? reader.Number("value") : parameter.start;
    return parameter;
}

double Scale(const TReader& reader, const char* key) {
    const double scale = reader.Number(key);
    // ScaleWithinLimits decides, and the message quotes both limits in the number format.
    if (!ScaleWithinLimits(scale))
        reader.Fail(key, "muss dem Betrag nach zwischen " + FormatNumber(kSmallestScale) + " und " +
                             FormatNumber(kLargestScale) + " liegen.");
    return scale;
}

TPlotView ReadView(const TReader& reader) {
    TPlotView view;
    // Each integer is range-checked while it is read, so later code gets origins within
    // kFarthestOrigin and grid spacings of at least 1.
    view.originX = reader.Integer("originX", -kFarthestOrigin, kFarthestOrigin);
    view.originY = reader.Integer("originY", -kFarthestOrigin, kFarthestOrigin);
    view.scaleX = Scale(reader, "scaleX");
    view.scaleY = Scale(reader, "scaleY");
    view.gridX = reader.Integer("gridX", 1, std::numeric_limits<int32_t>::max());
    view.gridY = reader.Integer("gridY", 1, std::numeric_limits<int32_t>::max());
    // The zoom steps only count which of the four factors comes next.
    view.zoomSteps = reader.Integer("zoomSteps", -kFarthestWindow, kFarthestWindow);
    view.centered = reader.Flag("centered");
    return view;
}

TPlotToggles ReadToggles(const TReader& reader) {
    TPlotToggles toggles;
    toggles.grid = reader.Flag("grid");
    toggles.derivatives = reader.Flag("derivatives");
    toggles.extrema = reader.Flag("extrema");
    toggles.doubleBuffer = reader.Flag("doubleBuffer");
    toggles.simpleZoom = reader.Flag("simpleZoom");
    toggles.extremaLocus = reader.Flag("extremaLocus");
    toggles.skipJumps = reader.Flag("skipJumps");
    // The legend follows the same rule as slider: absent means false.
    toggles.legend = reader.Has("legend") && reader.Flag("legend");
    return toggles;
}

TWindowPlace ReadPlace(const TReader& reader) {
    TWindowPlace place;
    place.x = reader.Integer("x", -kFarthestWindow, kFarthestWindow);
    place.y = reader.Integer("y", -kFarthestWindow, kFarthestWindow);
    // Width and height must be at least 1, so a place that has been read never has an empty client
    // area.
    place.width = reader.Integer("width", 1, kLargestWindow);
    place.height = reader.Integer("height", 1, kLargestWindow);
    place.shown = reader.Flag("shown");
    return place;
}

[[noreturn]] void RaiseSyntaxError(const QByteArray& text, const QJsonParseError& error) {
    const QByteArray before = text.left(error.offset);
    const qsizetype line = before.count('\n') + 1;
    const qsizetype column = before.size() - (before.lastIndexOf('\n') + 1) + 1;
    throw EKorvexError("Zeile " + std::to_string(line) + ", Spalte " + std::to_string(column) + ": " +
                       error.errorString().toStdString());
}

/// The version field, checked before anything else: a newer file may look different everywhere.
void CheckVersion(const TReader& file) {
    // Testing Has before Value reports that this is not a plot file at all, rather than just a
    // missing key.
    if (!file.Has("korvex")) throw EKorvexError("Das ist keine Korvex-Plotdatei: \"korvex\" fehlt.");
    const QJsonValue version = file.Value("korvex");
    // A larger number gets its own message naming both formats, ahead of the general check below;
    // a version of 2 ends here.
    if (version.isDouble() && version.toDouble() > kPlotFileVersion)
        throw EKorvexError("Die Datei ist von einer neueren Version von Korvex geschrieben (Format " +
                           FormatNumber(version.toDouble()) + "); diese liest Format " +
                           std::to_string(kPlotFileVersion) + ".");
    // This rejects what is left with the general range message: zero, negatives, fractions such as
    // 0.5 and non-numbers.
    file.Integer("korvex", 1, kPlotFileVersion);
}

} // namespace

QByteArray WritePlotFile(const TPlotFile& plot) {
    QJsonArray formulas;
    for (const TPlotFormula& formula : plot.formulas)
        formulas.append(FormulaObject(formula));
    QJsonArray parameters;
    for (const TPlotParameter& parameter : plot.parameters)
        parameters.append(ParameterObject(parameter));
    QJsonObject file{{"korvex", kPlotFileVersion},
                     {"formulas", formulas},
                     {"parameters", parameters},
                     {"view", ViewObject(plot.view)},
                     {"toggles", TogglesObject(plot.toggles)}};
    // The session object is written only when the plot carries one, which matches the reader's Has
    // check.
    if (plot.session)
        file.insert("session", QJsonObject{{"formulas", PlaceObject(plot.session->formulas)},
                                           {"plot", PlaceObject(plot.session->plot)},
                                           {"parameters", PlaceObject(plot.session->parameters)},
                                           {"file", TextValue(plot.session->file)},
                                           {"saved", plot.session->saved}});
    return QJsonDocument(file).toJson(QJsonDocument::Indented);
}

TPlotFile ReadPlotFile(const QByteArray& text) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    // A syntax error is raised with its line and column before any check of the structure.
    if (error.error != QJsonParseError::NoError) RaiseSyntaxError(text, error);
    // Valid JSON that is an array or a single value is not accepted as a plot file.
    if (!document.isObject()) throw EKorvexError("Das ist keine Korvex-Plotdatei: sie ist kein JSON-Objekt.");
    const TReader file(document.object(), "");
    // The version is checked before the lists, so a newer file is refused because of its version,
    // not because of the first key that changed.
    CheckVersion(file);

    TPlotFile plot;
    // Entries are read in list order, and the first bad one throws, so no partial plot is ever
    // returned.
    for (const TReader& formula : file.List("formulas", "Formel"))
        plot.formulas.push_back(ReadFormula(formula));
    for (const TReader& parameter : file.List("parameters", "Parameter"))
        plot.parameters.push_back(ReadParameter(parameter));
    plot.view = ReadView(file.Object("view"));
    plot.toggles = ReadToggles(file.Object("toggles"));
    // session is optional, but when it is present all three places, file and saved must be there.
    if (file.Has("session")) {
        const TReader session = file.Object("session");
        plot.session = TPlotSession{ReadPlace(session.Object("formulas")), ReadPlace(session.Object("plot")),
                                    ReadPlace(session.Object("parameters")), session.Text("file"),
                                    session.Flag("saved")};
    }
    return plot;
}
