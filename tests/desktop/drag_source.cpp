// A drag source for the desktop tests: X input tools cannot drag files, so this small window
// stands in for a file manager. A left press in it starts a drag of the files named on its
// command line (as file URLs, text/uri-list), offered for copying. One drag only; it keeps
// running after the drop (the window that took the drop reads the files' names from it then)
// until it is ended.
//
// What it prints on standard output, a line at a time, flushed at once, so that a test can
// wait on it from outside instead of sleeping:
//   "started"       the drag has begun (the left button went down in the window);
//   "accepted X Y"  the window under the pointer has said it would take the drop (X Y: where
//                   the pointer was on the screen when the answer came);
//   "refused X Y"   the window under the pointer (or none) would not take it;
//   "copied"        the drag ended with the files dropped;
//   "ignored"       the drag ended without a drop.
//
// Usage: vexil-drag-source FILE...   (relative names are taken from the current folder)

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QDrag>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

void say(const char* word) {
    std::printf("%s\n", word);
    std::fflush(stdout);
}

class DragSource : public QWidget {
  public:
    explicit DragSource(const QList<QUrl>& urls) : urls_(urls) {
        setWindowTitle(QStringLiteral("vexil drag source"));
        setFixedSize(160, 100);
        // A plain colour, so that the window is easy to tell apart on a screenshot.
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, QColor(0xFF, 0x8C, 0x00));
        setPalette(p);
    }

  protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton || dragging_) return;
        dragging_ = true;
        auto* data = new QMimeData;
        data->setUrls(urls_);
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        QObject::connect(drag, &QDrag::actionChanged, drag, [](Qt::DropAction action) {
            const QPoint at = QCursor::pos();
            std::printf("%s %d %d\n", action == Qt::IgnoreAction ? "refused" : "accepted", at.x(),
                        at.y());
            std::fflush(stdout);
        });
        say("started");
        const Qt::DropAction done = drag->exec(Qt::CopyAction, Qt::CopyAction);
        say(done == Qt::CopyAction ? "copied" : "ignored");
    }

  private:
    QList<QUrl> urls_;
    bool dragging_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: vexil-drag-source FILE...\n");
        return 2;
    }
    // The URLs are made from the names' bytes, as a file manager makes them: a name that is
    // not UTF-8 (Latin-1, say) keeps its bytes as percent escapes.
    const std::string folder = std::filesystem::current_path().string();
    QList<QUrl> urls;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        const std::string path = name.rfind('/', 0) == 0 ? name : folder + "/" + name;
        urls << QUrl::fromEncoded("file://" +
                                  QByteArray::fromStdString(path).toPercentEncoding("/"));
    }
    DragSource source(urls);
    source.show();
    return app.exec();
}
