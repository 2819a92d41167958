#pragma once

#include <QString>
#include <cstdint>

// The words for one group of three digits, 0 … 999 ("dvě stě padesát ").
QString HundredsInWords(std::uint16_t value);

// A whole number written out in the program's own Czech word forms
// ("jedno sto ", "dvacet tisíc "), trailing space included where it falls.
QString NumberInWords(std::int64_t value);
