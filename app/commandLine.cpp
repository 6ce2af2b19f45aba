/*
 * Turns the program's arguments into a TCommandLine without ending the program itself. A parse
 * error or a second file gives status 2 with a message and a hint to --help. --help and --version
 * give status 0 with their text. Otherwise exitCode stays empty and the file, the formulas and the
 * --neu flag are filled in.
 */
#include "commandLine.h"

#include <QCommandLineParser>

#include "errorDisplay.h"

TCommandLine ReadCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Korvex zeichnet Funktionen und Funktionsscharen, leitet sie "
                       "symbolisch ab und druckt sie."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Zeigt diese Hilfe und endet."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Zeigt die Version und endet."));
    const QCommandLineOption formula(QStringLiteral("e"),
                                     QStringLiteral("Fügt die Formel y = FORMEL hinzu; mehrfach möglich."),
                                     QStringLiteral("FORMEL"));
    const QCommandLineOption fresh(QStringLiteral("neu"),
                                   QStringLiteral("Beginnt leer, ohne die letzte Sitzung wieder zu öffnen."));
    parser.addOptions({help, version, formula, fresh});
    parser.addPositionalArgument(QStringLiteral("DATEI"),
                                 QStringLiteral("Die Plotdatei (.korvex), die geöffnet wird."),
                                 QStringLiteral("[DATEI]"));

    TCommandLine line;
    // The hint names the program as it was called; with no arguments at all it falls back to
    // "korvex".
    const QString hint = QStringLiteral("\n„%1 --help“ zeigt, was der Aufruf kennt.\n")
                             .arg(arguments.isEmpty() ? QStringLiteral("korvex") : arguments.constFirst());
    // parse() only reports a failure, such as an unknown option or -e without a value; the
    // program's exit is left to the caller through exitCode.
    if (!parser.parse(arguments)) {
        line.exitCode = 2;
        line.output = parser.errorText() + hint;
        return line;
    }
    // Help is checked before version, so a call with both shows the help.
    if (parser.isSet(help)) {
        line.exitCode = 0;
        line.output = parser.helpText();
        return line;
    }
    if (parser.isSet(version)) {
        line.exitCode = 0;
        line.output = ApplicationTitle() + QLatin1Char('\n');
        return line;
    }
    // A call such as "korvex a.korvex b.korvex" ends with status 2.
    if (parser.positionalArguments().size() > 1) {
        line.exitCode = 2;
        line.output = QStringLiteral("Es kann nur eine Datei geöffnet werden.") + hint;
        return line;
    }
    if (!parser.positionalArguments().isEmpty()) line.file = parser.positionalArguments().constFirst();
    // Each -e in the order given; an empty list when there is none.
    line.formulas = parser.values(formula);
    line.fresh = parser.isSet(fresh);
    return line;
}
