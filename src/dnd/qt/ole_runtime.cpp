#include "dnd/qt/ole_runtime.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <algorithm>
#include <map>

#include "dnd/data_types.h"
#include "platform/qt/qt_text.h"

namespace pomaret {

namespace {

int oleInitCount = 0;

DWORD KeyState(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  DWORD k = 0;
  if (buttons & Qt::LeftButton) k |= MK_LBUTTON;
  if (buttons & Qt::RightButton) k |= MK_RBUTTON;
  if (buttons & Qt::MiddleButton) k |= MK_MBUTTON;
  if (modifiers & Qt::ShiftModifier) k |= MK_SHIFT;
  if (modifiers & Qt::ControlModifier) k |= MK_CONTROL;
  if (modifiers & Qt::AltModifier) k |= MK_ALT;
  return k;
}

DWORD EffectsOf(Qt::DropActions actions) {
  DWORD e = DROPEFFECT_NONE;
  if (actions & Qt::CopyAction) e |= DROPEFFECT_COPY;
  if (actions & Qt::MoveAction) e |= DROPEFFECT_MOVE;
  if (actions & Qt::LinkAction) e |= DROPEFFECT_LINK;
  return e;
}

Qt::DropActions ActionsOf(DWORD effects) {
  Qt::DropActions a;
  if (effects & DROPEFFECT_COPY) a |= Qt::CopyAction;
  if (effects & DROPEFFECT_MOVE) a |= Qt::MoveAction;
  if (effects & DROPEFFECT_LINK) a |= Qt::LinkAction;
  return a;
}

// The dragged text offered to the desktop, produced through the data object when asked for.
class DataObjectMime final : public QMimeData {
 public:
  explicit DataObjectMime(IDataObject* data) : data_(data) {}
  QStringList formats() const override { return {"text/plain", "text/plain;charset=utf-8"}; }
  bool hasFormat(const QString& mime) const override { return formats().contains(mime); }

 protected:
  QVariant retrieveData(const QString& mime, QMetaType) const override {
    if (!hasFormat(mime)) return {};
    std::string text;
    GetTextFromDataObject(data_.get(), text);
    return FromCp932(text);
  }

 private:
  ComPtr<IDataObject> data_;
};

// Plain text proper: QMimeData::hasText also answers yes for a list of files, which offers no text,
// and on X11 a list of files is offered as text/plain as well.
bool OffersText(const QMimeData* mime) {
  if (!mime) return false;
  if (mime->hasUrls()) {
    const QList<QUrl> urls = mime->urls();
    if (!urls.isEmpty() &&
        std::all_of(urls.begin(), urls.end(), [](const QUrl& u) { return u.isLocalFile(); }))
      return false;
  }
  const QStringList formats = mime->formats();
  return std::any_of(formats.begin(), formats.end(),
                     [](const QString& f) { return f.startsWith(QLatin1String("text/plain")); });
}

// A drag from the desktop seen as a data object offering its text as code page 932.
class MimeDataObject final : public TDataObject {
 public:
  explicit MimeDataObject(const QMimeData* mime)
      : TDataObject(&kTextFormat, OffersText(mime) ? 1 : 0), mime_(mime) {}

 protected:
  HRESULT RenderData(const FORMATETC* format, STGMEDIUM* medium, bool allocate) override {
    if (!mime_) return DV_E_FORMATETC;
    const ComPtr<TTextDataObject> text(new TTextDataObject(ToCp932(mime_->text())));
    return allocate ? text->GetData(format, medium) : text->GetDataHere(format, medium);
  }

 private:
  QPointer<const QMimeData> mime_;
};

// Turns the drag events of one widget into the calls of its registered drop target.
class DropTargetBridge final : public QObject {
 public:
  DropTargetBridge(QWidget* window, IDropTarget* target) : QObject(window), target_(target) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::DragEnter: {
        auto* e = static_cast<QDragEnterEvent*>(event);
        data_ = ComPtr<IDataObject>(new MimeDataObject(e->mimeData()));
        DWORD effect = EffectsOf(e->possibleActions());
        target_->DragEnter(data_.get(), KeyState(e->buttons(), e->modifiers()), Point(e), &effect);
        Answer(e, effect);
        return true;
      }
      case QEvent::DragMove: {
        auto* e = static_cast<QDragMoveEvent*>(event);
        DWORD effect = EffectsOf(e->possibleActions());
        target_->DragOver(KeyState(e->buttons(), e->modifiers()), Point(e), &effect);
        Answer(e, effect);
        return true;
      }
      case QEvent::DragLeave:
        target_->DragLeave();
        data_.reset();
        return true;
      case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        DWORD effect = EffectsOf(e->possibleActions());
        target_->Drop(data_.get(), KeyState(e->buttons(), e->modifiers()), Point(e), &effect);
        Answer(e, effect);
        data_.reset();
        return true;
      }
      default:
        return false;
    }
  }

 private:
  // Screen coordinates, as the drop target's methods take them.
  POINTL Point(QDropEvent* e) const {
    const QPoint global = static_cast<QWidget*>(parent())->mapToGlobal(e->position().toPoint());
    return {global.x(), global.y()};
  }
  // The target's effect decides whether the drag is taken; the desktop is told a copy. On X11 the
  // source acts on the last answer given while hovering, before the target's Drop has said what
  // it did, so a move announced there would have the source delete text the target only read.
  // A copy is the one answer that cannot lose the source's data.
  static void Answer(QDropEvent* e, DWORD effect) {
    if (effect == DROPEFFECT_NONE || !(e->possibleActions() & Qt::CopyAction)) {
      e->ignore();
      return;
    }
    e->setDropAction(Qt::CopyAction);
    e->accept();
  }

  ComPtr<IDropTarget> target_;
  ComPtr<IDataObject> data_;
};

// Notes an Escape pressed during a drag. The drag's own filter takes every key and is installed
// when its loop starts, so this one moves in front of it once the loop runs.
class EscapeWatch final : public QObject {
 public:
  EscapeWatch() {
    qApp->installEventFilter(this);
    QTimer::singleShot(0, this, [this] { qApp->installEventFilter(this); });
  }
  ~EscapeWatch() override { qApp->removeEventFilter(this); }
  bool seen = false;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::KeyPress &&
        static_cast<const QKeyEvent*>(event)->key() == Qt::Key_Escape)
      seen = true;
    return false;
  }
};

std::map<QWidget*, QPointer<DropTargetBridge>>& Registrations() {
  static std::map<QWidget*, QPointer<DropTargetBridge>> r;
  return r;
}

}  // namespace

HRESULT OleInitialize(void*) {
  ++oleInitCount;
  return S_OK;
}

void OleUninitialize() {
  if (oleInitCount > 0) --oleInitCount;
}

HRESULT OleFlushClipboard() { return S_OK; }

DWORD KeyStateNow() {
  return KeyState(QGuiApplication::mouseButtons(), QGuiApplication::keyboardModifiers());
}

HRESULT DoDragDrop(IDataObject* data, IDropSource* source, DWORD okEffects, DWORD* effect,
                   QWidget* from) {
  if (effect) *effect = DROPEFFECT_NONE;
  if (!data || !source) return E_POINTER;
  const ComPtr<IDataObject> holdData(data);
  const ComPtr<IDropSource> holdSource(source);
  const HRESULT first = source->QueryContinueDrag(false, KeyStateNow());
  if (first == DRAGDROP_S_DROP || first == DRAGDROP_S_CANCEL) return first;
  // From here the desktop's drag loop follows the same rule as the source: releasing the button
  // drops, Escape cancels.
  EscapeWatch escape;
  auto* drag = new QDrag(from);
  drag->setMimeData(new DataObjectMime(data));
  const Qt::DropAction done = drag->exec(ActionsOf(okEffects), Qt::CopyAction);
  if (done == Qt::IgnoreAction) {
    // Nobody took the text. Qt ends its loop the same way for a button let go over nothing and
    // for Escape. Escape ends it only while the button is down, whatever Qt's idea of the
    // buttons is afterwards; otherwise the source decides as it would have, the button first.
    if (escape.seen) return DRAGDROP_S_CANCEL;
    return source->QueryContinueDrag(true, KeyStateNow()) == DRAGDROP_S_DROP ? DRAGDROP_S_DROP
                                                                             : DRAGDROP_S_CANCEL;
  }
  if (effect) *effect = EffectsOf(done);
  return DRAGDROP_S_DROP;
}

HRESULT RegisterDragDrop(QWidget* window, IDropTarget* target) {
  if (!window || !target) return E_POINTER;
  RevokeDragDrop(window);
  auto* bridge = new DropTargetBridge(window, target);
  window->installEventFilter(bridge);
  window->setAcceptDrops(true);
  Registrations()[window] = bridge;
  return S_OK;
}

HRESULT RevokeDragDrop(QWidget* window) {
  auto& r = Registrations();
  const auto it = r.find(window);
  if (it == r.end()) return S_FALSE;
  if (it->second) {
    window->removeEventFilter(it->second);
    delete it->second.data();  // gives back the target's reference
  }
  window->setAcceptDrops(false);
  r.erase(it);
  return S_OK;
}

HRESULT CoLockObjectExternal(IUnknown* object, bool lock, bool) {
  if (!object) return E_POINTER;
  if (lock) {
    object->AddRef();
  } else {
    object->Release();
  }
  return S_OK;
}

QWidget* FindWindowA(const char* className, const char*) {
  const QString wanted = QString::fromLatin1(className);
  for (QWidget* w : QApplication::topLevelWidgets()) {
    QString name = QString::fromLatin1(w->metaObject()->className());
    name = name.mid(name.lastIndexOf(':') + 1);
    if (name == wanted) return w;
  }
  return nullptr;
}

bool SetForegroundWindow(QWidget* window) {
  if (!window) return false;
  window->raise();
  window->activateWindow();
  return true;
}

}  // namespace pomaret
