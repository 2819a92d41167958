#include "platform/czech_supplement.h"

#include <QByteArrayView>

namespace {

struct Entry {
    const char *context;
    const char *source;
    const char *czech;
};

// Found by opening every page of each dialog the program opens under Qt's
// Czech translation and listing what it left untranslated.
constexpr Entry Entries[] = {
    // Qt's own "Strany od" does not fit the place its dialog gives it.
    {"QPrintSettingsOutput", "Pages from", "Od"},
    {"QPrintSettingsOutput", "Pages", "Stránky"},
    {"QPrintSettingsOutput",
     "Specify pages or ranges separated by commas. Ranges are specified by two numbers "
     "separated by a hyphen. E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
     "Zadejte stránky nebo rozsahy oddělené čárkami. Rozsah jsou dvě čísla spojená "
     "pomlčkou. Např. 3,5-7,9 vytiskne stránky 3, 5, 6, 7 a 9."},
    {"QPrintSettingsOutput", "Double Sided Printing", "Oboustranný tisk"},
    {"QPrintSettingsOutput", "Off", "Vypnuto"},
    {"QPrintSettingsOutput", "Long side binding", "Vazba na delší straně"},
    {"QPrintSettingsOutput", "Short side binding", "Vazba na kratší straně"},
    {"QPrintPropertiesWidget", "Advanced", "Pokročilé"},
    {"QPrintPropertiesWidget", "There are conflicts in some options. Please fix them.",
     "Některé volby si odporují. Opravte je, prosím."},
    {"QAbstractFileIconProvider", "Folder", "Složka"},
    {"QAbstractFileIconProvider", "Drive", "Disk"},
};

} // namespace

QString CzechSupplement::translate(const char *context, const char *sourceText, const char *,
                                   int) const
{
    for (const Entry &e : Entries) {
        if (QByteArrayView(e.context) == QByteArrayView(context) &&
            QByteArrayView(e.source) == QByteArrayView(sourceText))
            return QString::fromUtf8(e.czech);
    }
    return {};
}
