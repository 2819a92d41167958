#pragma once

#include <QString>

struct TSetup;

// Empty when the record keeps every rule that applying the settings dialog
// restores (ranges, kinds, operation list), else what is wrong with it.
QString SetupViolation(const TSetup &setup);

// Whether 132 bytes hold a settings record at all, judged by its layout:
// each font's name length within its field, every colour a colour reference
// (an RGB colour or a system colour), every operation code a known one and
// the list's last index within it, and at least one kind chosen. Its values
// may lie out of range, as in a damaged record, and are corrected when the
// settings dialog applies them.
bool IsSettingsRecord(const TSetup &setup);
