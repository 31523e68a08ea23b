/*
 * Tests the Qt layer behind the OLE-named calls: RegisterDragDrop, RevokeDragDrop, DoDragDrop,
 * CoLockObjectExternal, KeyStateNow, FindWindowA and SetForegroundWindow. Qt drag events sent to a
 * registered widget must reach the TDropTarget, with Qt modifiers turned into MK_ key flags. On
 * the way back, the target's effect must come out as the Qt drop action. Other tests check which
 * drags are refused outright, that reference counts come back after revoking and after a drag, and
 * how DoDragDrop ends from the left button's state.
 */
#include "dnd/qt/ole_runtime.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QTest>
#include <QWidget>
#include <memory>

#include "dnd/data_types.h"
#include "dnd/drop_source.h"
#include "dnd/drop_target.h"

namespace pomaret {
namespace {

// A widget with a drop target registered on it, and what the target saw.
struct DropScene {
  // The target accepts only the text format. Its drop handler records the key state and the text,
  // and always answers copy.
  DropScene() : target(new TDropTarget(&kTextFormat, 1)) {
    target->OnDrop = [this](IDataObject* data, DWORD keys, POINTL, DWORD* effect) {
      dropKeys = keys;
      GetTextFromDataObject(data, dropped);
      *effect = DROPEFFECT_COPY;
    };
    window.resize(200, 100);
    // Registering turns on acceptDrops. The destructor revokes, so the registration's reference to
    // the target is given back when the scene ends.
    RegisterDragDrop(&window, target.get());
  }
  ~DropScene() { RevokeDragDrop(&window); }

  QWidget window;
  ComPtr<TDropTarget> target;
  std::string dropped;
  DWORD dropKeys = 0;
};

// Each case sends enter, move and leave, so the target has no drag left over when the next case
// starts.
TEST(OleRuntime, DragEventsReachTheTargetAndTheDesktopIsToldACopy) {
  DropScene scene;
  EXPECT_TRUE(scene.window.acceptDrops());
  QMimeData mime;
  mime.setText(QStringLiteral("東京都 千代田区"));
  const Qt::DropActions all = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;

  // The target's effect moves with the keys, but whatever it is, the desktop hears a copy: a
  // source that may only move is refused rather than told it lost its text.
  struct Case {
    Qt::DropActions possible;
    Qt::KeyboardModifiers mods;
    bool accepted;
  } cases[] = {
      {all, Qt::NoModifier, true},
      {all, Qt::ShiftModifier, true},
      {all, Qt::ControlModifier, true},
      {all, Qt::ControlModifier | Qt::ShiftModifier, true},
      {Qt::MoveAction, Qt::NoModifier, false},
  };
  for (const auto& c : cases) {
    QDragEnterEvent enter(QPoint(5, 5), c.possible, &mime, Qt::LeftButton, c.mods);
    QApplication::sendEvent(&scene.window, &enter);
    EXPECT_EQ(enter.isAccepted(), c.accepted) << c.mods;
    if (c.accepted) {
      // Whatever effect the modifiers choose inside the target, Qt is only ever told CopyAction.
      EXPECT_EQ(enter.dropAction(), Qt::CopyAction) << c.mods;
    }
    QDragMoveEvent move(QPoint(6, 6), c.possible, &mime, Qt::LeftButton, c.mods);
    QApplication::sendEvent(&scene.window, &move);
    if (c.accepted) {
      EXPECT_EQ(move.dropAction(), Qt::CopyAction) << c.mods;
    }
    QDragLeaveEvent leave;
    QApplication::sendEvent(&scene.window, &leave);
  }

  QDragEnterEvent enter(QPoint(5, 5), all, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&scene.window, &enter);
  // The drop carries Ctrl and no button, and dropKeys must equal MK_CONTROL exactly. The handler's
  // text is compared byte for byte in the target's text encoding.
  QDropEvent drop(QPointF(5, 5), all, &mime, Qt::NoButton, Qt::ControlModifier);
  QApplication::sendEvent(&scene.window, &drop);
  EXPECT_TRUE(drop.isAccepted());
  EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
  EXPECT_EQ(scene.dropped, "\x93\x8C\x8B\x9E\x93\x73 \x90\xE7\x91\xE3\x93\x63\x8B\xE6");
  EXPECT_EQ(scene.dropKeys, MK_CONTROL);
  // After the drop the target holds no data object.
  EXPECT_EQ(scene.target->FDataObject(), nullptr);
}

// Any drag with local file URLs is refused, even when it also carries text. A non-file URL
// alongside text is accepted, as is text alone. A refused enter means the later drop never reaches
// the handler.
TEST(OleRuntime, ADragOfFilesIsRefusedEvenWhenItAlsoOffersTheirNamesAsText) {
  const QList<QUrl> file{QUrl::fromLocalFile("/tmp/a.csv")};
  struct Case {
    QList<QUrl> urls;
    QString text;
    bool accepted;
  } cases[] = {
      {file, {}, false},
      {file, QStringLiteral("file:///tmp/a.csv"), false},  // as X11 lists a file drag
      {{QUrl::fromLocalFile("/tmp/a.csv"), QUrl::fromLocalFile("/tmp/b.csv")}, "x", false},
      {{QUrl("https://example.invalid/")}, QStringLiteral("東京都"), true},  // a link is text
      {{}, QStringLiteral("東京都"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    DropScene scene;
    QMimeData mime;
    // Formats are set only when the case has them, so an empty list or text offers nothing of that
    // kind.
    if (!c.urls.isEmpty()) mime.setUrls(c.urls);
    if (!c.text.isEmpty()) mime.setText(c.text);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&scene.window, &enter);
    EXPECT_EQ(enter.isAccepted(), c.accepted);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&scene.window, &drop);
    EXPECT_EQ(scene.dropped.empty(), !c.accepted) << "the drop reaches no handler";
  }
}

// The count of 3 is the test's own reference, the registration's and the external lock's. Release
// reaching 0 afterwards shows that revoking and unlocking each gave theirs back.
TEST(OleRuntime, RevokingGivesBackTheTargetsReference) {
  auto* target = new TDropTarget(&kTextFormat, 1);
  target->AddRef();
  QWidget window;
  RegisterDragDrop(&window, target);
  CoLockObjectExternal(target, true, false);
  EXPECT_EQ(target->RefCount(), 3u);
  RevokeDragDrop(&window);
  CoLockObjectExternal(target, false, true);
  EXPECT_FALSE(window.acceptDrops());
  EXPECT_EQ(target->Release(), 0u);
}

// No button is down when DoDragDrop starts, so the drag drops at once. No target took it, so
// effect is overwritten from 7 to none, and DoDragDrop keeps no reference to the data.
TEST(OleRuntime, ADragStartedWithoutTheLeftButtonDropsAtOnce) {
  ComPtr<TTextDataObject> data(new TTextDataObject("x"));
  ComPtr<TDropSource> source(new TDropSource);
  DWORD effect = 7;
  QWidget from;
  EXPECT_EQ(DoDragDrop(data.get(), source.get(), DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect, &from),
            DRAGDROP_S_DROP);
  EXPECT_EQ(effect, DROPEFFECT_NONE);
  EXPECT_EQ(data->RefCount(), 1u);
}

// Lets go of the left button, through the window system, as soon as a drag from `from` begins.
class LetGoWhenTheDragBegins final : public QObject {
 public:
  // A ChildAdded event on `from` is taken as the sign that the drag has begun. Returning false
  // lets every event go on as usual.
  explicit LetGoWhenTheDragBegins(QWidget* from) : from_(from) { from->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::ChildAdded) QTest::mouseRelease(from_->windowHandle(), Qt::LeftButton);
    return false;
  }

 private:
  QWidget* from_;
};

TEST(OleRuntime, ADragThatNobodyTakesDropsWhenLetGoAndCancelsOnEscape) {
  for (bool letGo : {true, false}) {
    SCOPED_TRACE(letGo ? "let go over nothing" : "Escape with the button held");
    QWidget from;
    from.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&from));
    QTest::mousePress(from.windowHandle(), Qt::LeftButton);
    // The press must show up in KeyStateNow, which the drop source's checks depend on.
    ASSERT_TRUE(KeyStateNow() & MK_LBUTTON);
    std::unique_ptr<LetGoWhenTheDragBegins> hands;
    if (letGo) hands = std::make_unique<LetGoWhenTheDragBegins>(&from);
    ComPtr<TTextDataObject> data(new TTextDataObject("x"));
    ComPtr<TDropSource> source(new TDropSource);
    // Seeded with 7 so the test proves DoDragDrop writes DROPEFFECT_NONE.
    DWORD effect = 7;
    EXPECT_EQ(DoDragDrop(data.get(), source.get(), DROPEFFECT_COPY, &effect, &from),
              letGo ? DRAGDROP_S_DROP : DRAGDROP_S_CANCEL);
    EXPECT_EQ(effect, DROPEFFECT_NONE);
    // The held button is released after the drag, so the next pass starts with no button down.
    if (!letGo) QTest::mouseRelease(from.windowHandle(), Qt::LeftButton);
  }
}

// Q_OBJECT, built through the moc file included at the end, gives this class its own class name
// for FindWindowA to match.
class NamedWindow final : public QWidget {
  Q_OBJECT
};

TEST(OleRuntime, FindsATopLevelWindowByItsClassName) {
  NamedWindow w;
  // The window is found without ever being shown. An unknown name gives nullptr.
  EXPECT_EQ(FindWindowA("NamedWindow"), &w);
  EXPECT_EQ(FindWindowA("NoSuchWindow"), nullptr);
  EXPECT_TRUE(SetForegroundWindow(&w));
}

}  // namespace
}  // namespace pomaret

#include "ole_runtime_test.moc"
