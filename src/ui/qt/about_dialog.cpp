/*
 * Builds the About box: the application icon at the top left, beside a column with the version
 * string and a one-sentence description, and an OK button underneath. The window is sized to its
 * contents and cannot be resized.
 */
#include "ui/qt/about_dialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

#include "ui/qt/icons.h"
#include "util/version.h"

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("About vexil"));
    setWindowIcon(applicationIcon());

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("icon"));
    // The icon side comes from the style's large-icon metric. Rendering the pixmap at
    // devicePixelRatioF keeps it sharp on high-density screens.
    const int side = style()->pixelMetric(QStyle::PM_LargeIconSize, nullptr, this);
    icon->setPixmap(applicationIcon().pixmap(QSize(side, side), devicePixelRatioF()));
    // Keeps the icon at the top when the text column is taller.
    icon->setAlignment(Qt::AlignTop);

    auto* version = new QLabel(QString::fromLatin1(kVersionString), this);
    version->setObjectName(QStringLiteral("version"));
    auto* what =
        new QLabel(QStringLiteral("Draws x/y plots of numeric series from text files, driven by a "
                                  "small command language."),
                   this);
    what->setObjectName(QStringLiteral("description"));
    what->setWordWrap(true);
    // Wide enough for the sentence on two lines at most, in whatever font is in use.
    what->setMinimumWidth(what->fontMetrics().averageCharWidth() * 44);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* texts = new QVBoxLayout;
    texts->addWidget(version);
    texts->addWidget(what);
    // The stretch pushes the version and description to the top when the row is taller than they
    // are.
    texts->addStretch();

    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    // The gap is two average character widths, so it grows with the font.
    top->addSpacing(fontMetrics().averageCharWidth() * 2);
    // The stretch factor 1 gives the text column any extra width.
    top->addLayout(texts, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
