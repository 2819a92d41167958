#include "app/answer_edit.h"

#include "app/answer.h"
#include "core/tfont.h"

#include <QAction>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>

AnswerEdit::AnswerEdit(const char *name, QWidget *parent)
{
    setObjectName(QLatin1String(name));
    // A box lays its text out in the font it has: made outside the window,
    // it starts in the desktop's font, which the menu has loaded already,
    // rather than the window's, which nothing else shows.
    DesignFont(TimesNewRomanCE, 77).applyTo(this);
    setParent(parent);
    setMaxLength(LongestAnswer);
    setText(QStringLiteral("?"));
}

void AnswerEdit::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        const int pixels = font().pointSize() > 0 ? PointsToPixels(font().pointSize())
                                                  : font().pixelSize();
        resize(width(), pixels + 7);
    }
    QLineEdit::changeEvent(event);
}

bool AnswerEdit::event(QEvent *event)
{
    // On X11 the box would take Ctrl+U and Ctrl+K as editing keys; the
    // window's own shortcuts come first.
    if (event->type() == QEvent::ShortcutOverride) {
        const QKeySequence pressed(static_cast<QKeyEvent *>(event)->keyCombination());
        for (const QAction *action : window()->findChildren<QAction *>()) {
            if (action->isEnabled() && action->shortcuts().contains(pressed)) {
                event->ignore();
                return true;
            }
        }
    }
    return QLineEdit::event(event);
}

void AnswerEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit enterPressed();
        return;
    }
    // Editing commands (Ctrl+V, Ctrl+Z …) are no typed characters, and
    // neither is Delete, though X11 gives it a text.
    const bool command = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    const QString text = event->text();
    if (!command && !text.isEmpty() && event->key() != Qt::Key_Delete) {
        for (QChar c : text) {
            if (!KeyPasses(c)) {
                event->accept();
                return;
            }
        }
    }
    QLineEdit::keyPressEvent(event);
}

void AnswerEdit::inputMethodEvent(QInputMethodEvent *event)
{
    // Only what passes the key filter is committed. Nothing is shown while
    // composing either, and the method may not replace what the box holds:
    // a composed "é" must not eat the digit before it.
    QString passed;
    for (QChar c : event->commitString()) {
        if (KeyPasses(c))
            passed += c;
    }
    if (passed == event->commitString() && event->preeditString().isEmpty() &&
        event->replacementLength() == 0) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent filtered;
    filtered.setCommitString(passed);
    QLineEdit::inputMethodEvent(&filtered);
    event->accept();
}
