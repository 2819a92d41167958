#include "platform/czech_supplement.h"

#include <QByteArrayView>

namespace {

struct Entry {
    const char *context;
    const char *source;
    const char *czech;
};

// Found by opening every page of each dialog the program opens under Qt's
// Czech translation and listing what it left untranslated or got wrong.
constexpr Entry Entries[] = {
    // Qt's own "Strany od" does not fit the place its dialog gives it.
    {"QPrintSettingsOutput", "Pages from", "Od"},
    // Beside "Všechny strany" and "Sada stran".
    {"QPrintSettingsOutput", "Pages", "Strany"},
    // With decimal commas, "3,5-7,9" would read as 3.5 to 7.9.
    {"QPrintSettingsOutput",
     "Specify pages or ranges separated by commas. Ranges are specified by two numbers "
     "separated by a hyphen. E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
     "Zadejte čísla stran nebo rozsahy oddělené čárkou; rozsah tvoří dvě čísla spojená "
     "spojovníkem. Např. 3, 5-7, 9."},
    // Qt's "Nastavení" is the name of the program's own settings.
    {"QPrintDialog", "&Options >>", "V&olby >>"},
    {"QPrintDialog", "&Options <<", "V&olby <<"},
    // Qt's "Obrácený" says not what is reversed.
    {"QPrintSettingsOutput", "Reverse", "Obrácené pořadí"},
    {"QPrintSettingsOutput", "Double Sided Printing", "Oboustranný tisk"},
    {"QPrintSettingsOutput", "Off", "Vypnuto"},
    {"QPrintSettingsOutput", "Long side binding", "Vazba na delší straně"},
    {"QPrintSettingsOutput", "Short side binding", "Vazba na kratší straně"},
    {"QPrintPropertiesWidget", "Advanced", "Pokročilé"},
    {"QPrintPropertiesWidget", "There are conflicts in some options. Please fix them.",
     "Některé volby si odporují. Opravte je, prosím."},
    {"QAbstractFileIconProvider", "Folder", "Složka"},
    {"QAbstractFileIconProvider", "Drive", "Disk"},
    // Qt's translation says otherwise.
    {"QCupsJobWidget", "Third Shift (00:00 to 07:59)", "Třetí směna (00:00 až 07:59)"},
    {"QFontDatabase", "Vietnamese", "Vietnamské"},
    // Writing systems Qt's translation leaves in English, named as it names
    // the others ("Latinské", "Řecké").
    {"QFontDatabase", "Thaana", "Tána"},
    {"QFontDatabase", "Devanagari", "Dévanágarí"},
    {"QFontDatabase", "Gurmukhi", "Gurmukhí"},
    {"QFontDatabase", "Gujarati", "Gudžarátské"},
    {"QFontDatabase", "Oriya", "Urijské"},
    {"QFontDatabase", "Telugu", "Telugské"},
    {"QFontDatabase", "Kannada", "Kannadské"},
    {"QFontDatabase", "Malayalam", "Malajálamské"},
    {"QFontDatabase", "Myanmar", "Barmské"},
    {"QFontDatabase", "Symbol", "Symbolové"},
    // The screen picker's hint: Qt's "Ukazovátko" is no word for the cursor.
    {"QColorDialog", "Cursor at %1, %2\nPress ESC to cancel",
     "Kurzor na %1, %2\nZrušíte klávesou Esc"},
    {"QPageSetupWidget", "Orientation", "Orientace"},
    {"QPageSetupWidget", "Page size:", "Velikost papíru:"},
    // The unit after the margins' numbers: "3,53 mm".
    {"QPageSetupWidget", "mm", " mm"},
    {"QPrintSettingsOutput", "Print range", "Rozsah tisku"},
    {"QPrintSettingsOutput", "Collate", "Kompletovat"},
    {"QPrintDialog", "Write PDF file", "Soubor PDF"},
    {"QFontDialog", "&Font", "&Rodina písma"},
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
