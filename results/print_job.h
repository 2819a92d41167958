#pragma once

#include <QString>

class QPrinter;

// What went wrong with the job that the printer has just ended, in the
// print system's own words; empty when the job was taken whole. Qt reports
// success when CUPS refuses the job (a queue that rejects jobs) and when the
// disk cannot hold a PDF, so both are asked about here.
QString JobFailure(const QPrinter &printer);

// A PDF file that was written to its end.
bool IsWholePdf(const QString &path);
