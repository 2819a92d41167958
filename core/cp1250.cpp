/*
 * Converts text to and from windows-1250 bytes; each call builds its own stateless codec, so no
 * state carries over.
 */
#include "core/cp1250.h"

#include <QStringDecoder>
#include <QStringEncoder>

QByteArray ToCp1250(const QString &text)
{
    QStringEncoder encoder("windows-1250", QStringConverter::Flag::Stateless);
    return encoder.encode(text);
}

QString FromCp1250(const QByteArray &bytes)
{
    QStringDecoder decoder("windows-1250", QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}
