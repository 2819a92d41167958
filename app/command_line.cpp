/*
 * Judges the command line in two passes around the making of QApplication: help and version are
 * answered first, and what Qt has not taken is refused after. Each pass returns a CommandLine; one
 * left at its defaults means the start goes on. Without a display the second pass is made early,
 * on a short-lived QApplication.
 */
#include "app/command_line.h"

#include <QApplication>
#include <vector>

namespace {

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

CommandLine refused(const QString &why)
{
    CommandLine result;
    result.run = false;
    result.exitCode = 2;
    result.error = QStringLiteral("kalko: ") + why +
                   QStringLiteral("\nPřehled voleb vypíše „kalko --help“.\n");
    return result;
}

CommandLine answered(const QString &output)
{
    CommandLine result;
    result.run = false;
    result.output = output;
    return result;
}

bool isOneOf(const QString &name, const char *brief, const char *full)
{
    return name == QLatin1String(brief) || name == QLatin1String(full);
}

} // namespace

CommandLine ReadOwnOptions(const QStringList &arguments)
{
    bool help = false, version = false;
    for (const QString &argument : arguments.mid(1)) {
        if (argument == QLatin1String("--"))
            break;
        // "--help=x" gives the name "--help", which differs from the whole argument and is
        // refused; "-style=x" matches neither option and is passed over.
        const QString name = argument.section(QLatin1Char('='), 0, 0);
        const bool isHelp = isOneOf(name, "-h", "--help");
        const bool isVersion = isOneOf(name, "-v", "--version");
        if ((isHelp || isVersion) && name != argument)
            return refused(QStringLiteral("volba „%1“ nepřijímá hodnotu").arg(name));
        help = help || isHelp;
        version = version || isVersion;
    }
    // Decided after the loop, so a later "--version=1" is refused even behind "--help"; with both
    // options given, help wins.
    if (help)
        return answered(helpText);
    if (version)
        return answered(QStringLiteral("Kalko " KALKO_VERSION "\n"));
    return {};
}

CommandLine RefuseLeftOvers(const QStringList &arguments)
{
    bool optionsEnded = false;
    for (const QString &argument : arguments.mid(1)) {
        // Only the first "--" is let through. After it "-x" counts as a superfluous argument, as
        // does a second "--"; a lone "-" does so anywhere.
        if (!optionsEnded && argument == QLatin1String("--")) {
            optionsEnded = true;
        } else if (!optionsEnded && argument.size() > 1 && argument.startsWith(QLatin1Char('-'))) {
            return refused(
                QStringLiteral("neznámá volba „%1“").arg(argument.section(QLatin1Char('='), 0, 0)));
        } else {
            return refused(QStringLiteral("nadbytečný argument „%1“").arg(argument));
        }
    }
    return {};
}

CommandLine RefuseLeftOversWithoutDisplay(int argc, char *argv[])
{
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        if (!qEnvironmentVariableIsEmpty(name))
            return {};
    }
    for (int i = 1; i < argc; ++i) {
        const QLatin1String argument(argv[i]);
        if (argument == QLatin1String("--"))
            break;
        if (argument.startsWith(QLatin1String("-platform")) ||
            argument.startsWith(QLatin1String("--platform")))
            return {};
    }
    // Qt takes its options out of the array it is given: the program's own
    // QApplication gets them all again.
    std::vector<char *> copy(argv, argv + argc + 1);
    // QApplication keeps a reference to this count and lowers it as it takes options, so it must
    // outlive the probe, and argc stays as it was.
    int count = argc;
    // What Qt says on its way up there is no concern of the user's.
    const QtMessageHandler said = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &) {});
    // Set before the probe, which reads it when constructed. It was found unset or empty above, so
    // unsetting it afterwards loses no value.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    CommandLine result;
    {
        // The block ends the probe before the caller goes on, since Qt allows one application
        // object at a time.
        const QApplication probe(count, copy.data());
        result = RefuseLeftOvers(QApplication::arguments());
    }
    qunsetenv("QT_QPA_PLATFORM");
    qInstallMessageHandler(said);
    return result;
}
