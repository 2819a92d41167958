#pragma once

#include <QByteArray>
#include <QString>

// The settings record keeps face names in the Central European code page.
QByteArray ToCp1250(const QString &text);
QString FromCp1250(const QByteArray &bytes);
