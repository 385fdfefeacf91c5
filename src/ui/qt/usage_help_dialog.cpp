/*
 * A modal, read-only viewer for the usage text in the system's fixed-pitch font. It sizes itself
 * to show 92 columns by 40 lines, capped at 80% of the screen's available area. The text view may
 * still shrink to 20 columns by 5 lines, and the dialog is grown so the view, the Close button and
 * the layout margins fit.
 */
#include "ui/qt/usage_help_dialog.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <string>

#include "cmdfile/usage_text.h"
#include "ui/qt/icons.h"

namespace {

// The usage text with its CR LF line ends as plain line feeds, for a Qt text view.
QString usageForDisplay() {
    std::string text = usageText();
    // Removes every carriage return, leaving one line feed per line end.
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    // Each byte is read as one Latin-1 character.
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// Columns and lines the view is sized for: the widest documentation lines fit.
constexpr int kColumns = 92;
constexpr int kLines = 40;

}  // namespace

UsageHelpDialog::UsageHelpDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Usage Help"));
    setWindowIcon(applicationIcon());

    text_ = new QPlainTextEdit(this);
    text_->setReadOnly(true);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    text_->setPlainText(usageForDisplay());

    const QFontMetrics metrics(text_->font());
    const int frame = 2 * text_->frameWidth();
    const int scrollBar = text_->verticalScrollBar()->sizeHint().width();
    // The width of 'M' times the column count, plus both frame edges and a scroll bar; the height
    // adds a scroll bar too, since without wrapping a horizontal one can appear. With 'M' 8 pixels
    // wide, a 1-pixel frame and a 15-pixel scroll bar, the width is 736 + 2 + 15 = 753.
    QSize wanted(metrics.horizontalAdvance(QLatin1Char('M')) * kColumns + frame + scrollBar,
                 metrics.lineSpacing() * kLines + frame + scrollBar);
    // The parent's screen is used when there is a parent, otherwise the primary screen; the size
    // is cut to 80% of its available area in each direction.
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        wanted = wanted.boundedTo(screen->availableSize() * 0.8);
    // A small minimum lets the user shrink the window well below the wanted size.
    text_->setMinimumSize(
        QSize(metrics.horizontalAdvance(QLatin1Char('M')) * 20, metrics.lineSpacing() * 5));
    text_->resize(wanted);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close rejects the dialog, as Escape does.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_, 1);
    layout->addWidget(buttons);

    // The dialog is at least its size hint, and at least the wanted view size plus the margins and
    // the height of the button row.
    resize(sizeHint().expandedTo(wanted + QSize(layout->contentsMargins().left() * 2,
                                                buttons->sizeHint().height() + layout->spacing() +
                                                    layout->contentsMargins().top() * 2)));
    text_->setFocus();
}
