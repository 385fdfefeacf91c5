#include "ui/qt/user_menu.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <utility>

#include "model/plot_object.h"
#include "platform/qt/qt_canvas.h"

namespace {

// Measures and paints the owner-drawn entries of one CUserMenu; everything else is left to
// the application's style. The entry being measured or painted arrives as the option's
// style object (set by CUserMenu::initStyleOption).
class MenuEntryStyle : public QProxyStyle {
  public:
    explicit MenuEntryStyle(const CUserMenu& menu) : menu_(menu) {}

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        if (type == CT_MenuItem && ownerDrawn(option))
            return QSize(kMenuEntryWidth, kMenuEntryHeight);
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (element != CE_MenuItem || !ownerDrawn(option)) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        const auto* action = qobject_cast<const QAction*>(option->styleObject);
        const CUserMenu::EntryLook look = menu_.lookOf(action);
        const QRect r = option->rect;
        painter->save();
        QtCanvas dc(*painter);
        // Qt repaints the whole entry whenever the selection moves, so each paint asks for
        // the entire entry and for the selection frame or its removal.
        drawMenuEntry(dc, Rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()},
                      look.color, look.text, kDrawEntire | kDrawSelect,
                      option->state.testFlag(State_Selected));
        painter->restore();
    }

  private:
    bool ownerDrawn(const QStyleOption* option) const {
        const auto* action = option ? qobject_cast<const QAction*>(option->styleObject) : nullptr;
        return action && menu_.isOwnerDrawn(action);
    }

    const CUserMenu& menu_;
};

// What an owner-drawn entry is drawn from, kept as a child of its action so that it lives
// exactly as long as the action.
class EntrySource : public QObject {
  public:
    EntrySource(QAction* action, CUserMenu::ObjectSource object, Color color)
        : QObject(action), object(std::move(object)), color(color) {}
    const CUserMenu::ObjectSource object;  // set for object entries
    const Color color;                     // palette entries
};

const EntrySource* sourceOf(const QAction* action) {
    return action ? action->findChild<const EntrySource*>(QString(), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

QString escapeMnemonics(const std::string& text) {
    return QString::fromStdString(text).replace(QLatin1Char('&'), QLatin1String("&&"));
}

}  // namespace

CUserMenu::CUserMenu(QWidget* parent) : CUserMenu(QString(), parent) {}

CUserMenu::CUserMenu(const QString& title, QWidget* parent) : QMenu(title, parent) {
    auto* style = new MenuEntryStyle(*this);
    style->setParent(this);
    setStyle(style);
}

CUserMenu::~CUserMenu() {
    // The style is a child and goes with the QObject part; let the widget part stop using
    // it first.
    setStyle(nullptr);
}

QAction* CUserMenu::addEntry(int id, const QString& text, ObjectSource object, Color color) {
    QAction* action = addAction(text);
    action->setData(id);
    new EntrySource(action, std::move(object), color);
    return action;
}

QAction* CUserMenu::appendOwnerDrawn(int id, ObjectSource source) {
    const QString text = source ? escapeMnemonics(source().title) : QString();
    return addEntry(id, text, std::move(source), 0);
}

QAction* CUserMenu::appendOwnerDrawn(int id, const PlotObject& object) {
    const PlotObject* p = &object;
    return appendOwnerDrawn(
        id, ObjectSource([p] {
            return MenuObjectInfo{p->title, p->color, p->pointCount, p->visible != 0};
        }));
}

QAction* CUserMenu::appendOwnerDrawn(int id, Color color) {
    return addEntry(id, escapeMnemonics(paletteEntryText(id, color)), {}, color);
}

QAction* CUserMenu::appendText(int id, const QString& text) {
    QAction* action = addAction(text);
    action->setData(id);
    return action;
}

QAction* CUserMenu::appendSubmenu(QMenu* submenu) {
    submenu->setParent(this, submenu->windowFlags());
    return addMenu(submenu);
}

int CUserMenu::entryId(const QAction* action) {
    bool ok = false;
    const int id = action ? action->data().toInt(&ok) : -1;
    return ok ? id : -1;
}

bool CUserMenu::isOwnerDrawn(const QAction* action) const {
    return sourceOf(action) != nullptr;
}

CUserMenu::EntryLook CUserMenu::lookOf(const QAction* action) const {
    const EntrySource* entry = sourceOf(action);
    if (!entry) return {};
    if (!entry->object) return {entry->color, paletteEntryText(entryId(action), entry->color)};
    const MenuObjectInfo object = entry->object();
    const bool shiftDown = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
    return {object.color, objectEntryText(object, shiftDown)};
}

void CUserMenu::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const {
    QMenu::initStyleOption(option, action);
    if (isOwnerDrawn(action)) option->styleObject = const_cast<QAction*>(action);
}

void CUserMenu::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Shift) update();  // the object entries change their text
    QMenu::keyPressEvent(event);
}

void CUserMenu::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Shift) update();
    QMenu::keyReleaseEvent(event);
}
