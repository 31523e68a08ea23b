// The OLE runtime calls of drag and drop, carried by Qt: a drag is a QDrag whose text is rendered
// through the data object, a registered drop target receives the widget's drag events translated
// into its four methods, and windows are found by their class name.
#pragma once

#include "platform/ole_interfaces.h"

class QWidget;

namespace pomaret {

// Pairs made at program start and end; the last uninitialise follows a clipboard flush.
HRESULT OleInitialize(void* reserved);
void OleUninitialize();
// Qt hands the clipboard to the desktop's clipboard keeper when the program ends, so the text
// copied last stays available; nothing else is needed here.
HRESULT OleFlushClipboard();

// Runs a drag of `data` from `from` until it ends. DRAGDROP_S_DROP with the effect the target
// chose (none when the button was let go where no target took it), or DRAGDROP_S_CANCEL. The source
// is asked once before the drag starts, so that a drag begun without the left button held ends at
// once as a drop.
HRESULT DoDragDrop(IDataObject* data, IDropSource* source, DWORD okEffects, DWORD* effect,
                   QWidget* from);

// Makes `target` receive the drags over `window`; holds a reference until revoked.
HRESULT RegisterDragDrop(QWidget* window, IDropTarget* target);
HRESULT RevokeDragDrop(QWidget* window);
// Holds (lock) or gives back (unlock) one reference on behalf of the program.
HRESULT CoLockObjectExternal(IUnknown* object, bool lock, bool lastUnlockReleases);

// The top-level window whose class (the widget class name, without namespace) is `className`.
QWidget* FindWindowA(const char* className, const char* windowName = nullptr);
bool SetForegroundWindow(QWidget* window);

// Key state bits (MK_*) of the mouse buttons and modifiers held now.
DWORD KeyStateNow();

}  // namespace pomaret
