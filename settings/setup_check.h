#pragma once

#include <QString>

struct TSetup;

// Empty when the record keeps every rule that applying the settings dialog
// restores (ranges, kinds, operation list), else what is wrong with it.
QString SetupViolation(const TSetup &setup);
