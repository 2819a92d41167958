/*
 * Paints a progress bar whose percentage changes colour where the fill ends. Each paint takes the
 * fill's extent from filledRect() and the caption from text(), both worked out afresh from the
 * bar's range and value.
 */
#include "app/gauge.h"

#include "core/colorref.h"

#include <QPainter>

Gauge::Gauge(const QColor &fillColour, const QColor &backgroundColour, QWidget *parent)
    : QProgressBar(parent), fill(fillColour), background(backgroundColour)
{
    setTextVisible(true);
    setAlignment(Qt::AlignCenter);
}

QRect Gauge::filledRect() const
{
    const QRect inside = rect().adjusted(1, 1, -1, -1);
    const qint64 steps = qint64(maximum()) - minimum();
    const qint64 done = qint64(value()) - minimum();
    // Multiplying in 64 bits before the truncating division keeps precision: 200 pixels at 1 of 3
    // steps give 66. An empty range counts as full, matching the "100%" of text().
    const int w = steps > 0 ? int(inside.width() * done / steps) : inside.width();
    return QRect(inside.topLeft(), QSize(w, inside.height()));
}

QString Gauge::text() const
{
    const qint64 steps = qint64(maximum()) - minimum();
    if (steps <= 0)
        return QStringLiteral("100%");
    return QString::number((qint64(value()) - minimum()) * 100 / steps) + QLatin1Char('%');
}

void Gauge::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(Qt::black);
    p.setBrush(background);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    const QRect inside = rect().adjusted(1, 1, -1, -1);
    const QRect filled = filledRect();
    p.fillRect(filled, fill);

    const QString percent = text();
    p.setFont(font());
    p.save();
    p.setClipRect(filled);
    p.setPen(LegibleOn(background, fill));
    p.drawText(inside, Qt::AlignCenter, percent);
    p.restore();
    // The second pass draws the same text in the same place, clipped to the rest; topRight() is
    // the fill's last pixel, so 1 is added to avoid overlap.
    p.setClipRect(QRect(filled.topRight() + QPoint(1, 0), inside.bottomRight()));
    p.setPen(LegibleOn(fill, background));
    p.drawText(inside, Qt::AlignCenter, percent);
}
