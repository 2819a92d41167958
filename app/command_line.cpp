#include "app/command_line.h"

#include <QCommandLineParser>

#include <algorithm>
#include <iterator>

namespace {

// The options QGuiApplication and QApplication take from the command line;
// the first group takes a value.
const char *const qtOptionsWithValue[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin",   "qwindowgeometry",
    "qwindowicon", "qwindowtitle", "display",   "geometry", "style",
    "stylesheet",  "session",      "name",      "title",    "icon",
    "visual",      "ncols",        "cmap",      "qmljsdebugger",
};
const char *const qtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};
const QStringList ownFlags{QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("v"),
                           QStringLiteral("version")};

const QString helpText = QStringLiteral(
    "Použití: kalko [volby]\n"
    "Zkouší žáky z jednoduchých příkladů na sčítání, odčítání, násobení, dělení\n"
    "se zbytkem, čtení římských čísel a čtení čísel zapsaných slovy.\n"
    "\n"
    "Volby:\n"
    "  -h, --help     vypíše tuto nápovědu a skončí\n"
    "  -v, --version  vypíše verzi programu a skončí\n"
    "\n"
    "Přijímá i obecné volby knihovny Qt, například -style nebo -platform.\n"
    "Podrobnosti: man kalko\n");

// The argument in which the parser found the option name, as the user typed it.
QString asTyped(const QStringList &arguments, const QString &name)
{
    for (const QString &argument : arguments.mid(1)) {
        QString bare = argument.section(QLatin1Char('='), 0, 0);
        while (bare.startsWith(QLatin1Char('-')))
            bare.remove(0, 1);
        if (bare == name && argument.startsWith(QLatin1Char('-')))
            return argument.section(QLatin1Char('='), 0, 0);
    }
    return name;
}

// An option that takes no value, given one ("--version=3"), as typed
// without the value; empty if there is none.
QString flagWithValue(const QStringList &arguments)
{
    for (const QString &argument : arguments.mid(1)) {
        if (argument == QLatin1String("--"))
            break;
        if (!argument.startsWith(QLatin1Char('-')) || !argument.contains(QLatin1Char('=')))
            continue;
        const QString typed = argument.section(QLatin1Char('='), 0, 0);
        QString bare = typed;
        while (bare.startsWith(QLatin1Char('-')))
            bare.remove(0, 1);
        const auto isBare = [&bare](const char *name) { return bare == QLatin1String(name); };
        if (ownFlags.contains(bare) || std::any_of(std::begin(qtFlags), std::end(qtFlags), isBare))
            return typed;
    }
    return {};
}

} // namespace

CommandLine ParseCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    // Qt's options are single-dash words ("-style"), so every option is read
    // as a long one; "-h" and "-v" still work.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOption(help);
    parser.addOption(version);
    for (const char *name : qtOptionsWithValue)
        parser.addOption(QCommandLineOption(QLatin1String(name), QString(), QStringLiteral("x")));
    for (const char *name : qtFlags)
        parser.addOption(QCommandLineOption(QLatin1String(name)));

    CommandLine result;
    const auto refuse = [&result](const QString &why) {
        result.run = false;
        result.exitCode = 2;
        result.error = QStringLiteral("kalko: ") + why +
                       QStringLiteral("\nPřehled voleb vypíše „kalko --help“.\n");
    };
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            refuse(QStringLiteral("neznámá volba „%1“").arg(asTyped(arguments, unknown.first())));
        } else if (const QString flag = flagWithValue(arguments); !flag.isEmpty()) {
            refuse(QStringLiteral("volba „%1“ nepřijímá hodnotu").arg(flag));
        } else {
            // The only other fault: the last option lacks the value it takes.
            refuse(QStringLiteral("volbě „%1“ chybí hodnota").arg(arguments.last()));
        }
        return result;
    }
    if (parser.isSet(help)) {
        result.run = false;
        result.output = helpText;
    } else if (parser.isSet(version)) {
        result.run = false;
        result.output = QStringLiteral("Kalko " KALKO_VERSION "\n");
    } else if (!parser.positionalArguments().isEmpty()) {
        refuse(QStringLiteral("nadbytečný argument „%1“").arg(parser.positionalArguments().first()));
    }
    return result;
}
