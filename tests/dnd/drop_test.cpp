/*
 * Tests the drag and drop source and target by calling their methods directly, without a running
 * drag. The source test checks the answer QueryContinueDrag gives for each mix of Escape and mouse
 * buttons. The target tests call DragEnter, DragOver, Drop or DragLeave in that order. They then
 * check the effect written back, whether the handlers ran, and the data object's reference count
 * during and after the drag.
 */
#include <gtest/gtest.h>

#include "dnd/data_types.h"
#include "dnd/drop_source.h"
#include "dnd/drop_target.h"

namespace pomaret {
namespace {

// The button is checked first. Escape with the left button held cancels, but once the left button
// is up the drop goes ahead even with Escape pressed. The right button alone counts as no left
// button.
TEST(DropSource, TheButtonIsAskedBeforeEscape) {
  ComPtr<TDropSource> source(new TDropSource);
  EXPECT_EQ(source->QueryContinueDrag(false, MK_LBUTTON), S_OK);
  EXPECT_EQ(source->QueryContinueDrag(true, MK_LBUTTON), DRAGDROP_S_CANCEL);
  EXPECT_EQ(source->QueryContinueDrag(true, 0), DRAGDROP_S_DROP);
  EXPECT_EQ(source->QueryContinueDrag(false, MK_RBUTTON), DRAGDROP_S_DROP);
  EXPECT_EQ(source->GiveFeedback(DROPEFFECT_COPY), DRAGDROP_S_USEDEFAULTCURSORS);
}

// Only Ctrl and Shift decide the effect: neither gives move, Ctrl gives copy, and both give link.
// Alt and the mouse buttons are ignored, and Shift alone stays move.
TEST(DropTarget, EffectFollowsCtrlAndShiftOnly) {
  struct Case {
    DWORD keys, effect;
  } cases[] = {
      {0, DROPEFFECT_MOVE},
      {MK_SHIFT | MK_LBUTTON, DROPEFFECT_MOVE},
      {MK_CONTROL, DROPEFFECT_COPY},
      {MK_CONTROL | MK_ALT | MK_RBUTTON, DROPEFFECT_COPY},
      {MK_CONTROL | MK_SHIFT, DROPEFFECT_LINK},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TDropTarget::EffectFromKeyState(c.keys), c.effect) << c.keys;
}

// A data object offering only some other format, such as a list of files.
class OtherDataObject final : public TDataObject {
 public:
  // The single format offered is not the target's text format, so the target's format check cannot
  // match.
  static constexpr FORMATETC kFiles = {15, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  OtherDataObject() : TDataObject(&kFiles, 1) {}
  HRESULT RenderData(const FORMATETC*, STGMEDIUM*, bool) override { return E_NOTIMPL; }
};

// With the left button only, DragEnter answers move out of copy|move. The target then holds a
// second reference until the drop. Ctrl on DragOver turns the effect to copy.
TEST(DropTarget, KeepsATextDragFromEnterToDropAndReleasesItAfter) {
  ComPtr<TDropTarget> target(new TDropTarget(&kTextFormat, 1));
  std::string dropped;
  int drops = 0;
  target->OnDrop = [&](IDataObject* data, DWORD, POINTL, DWORD* effect) {
    ++drops;
    GetTextFromDataObject(data, dropped);
    *effect = DROPEFFECT_COPY;
  };
  auto* text = new TTextDataObject("abc");
  text->AddRef();
  DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  EXPECT_EQ(target->DragEnter(text, MK_LBUTTON, {1, 2}, &effect), S_OK);
  EXPECT_EQ(effect, DROPEFFECT_MOVE);
  EXPECT_EQ(text->RefCount(), 2u);
  EXPECT_EQ(target->DragOver(MK_LBUTTON | MK_CONTROL, {1, 2}, &effect), S_OK);
  EXPECT_EQ(effect, DROPEFFECT_COPY);
  // No data object is passed here, yet the handler reads "abc", so it is handed the object kept
  // since DragEnter. Ctrl+Shift would give link, but the handler's copy stands.
  EXPECT_EQ(target->Drop(nullptr, MK_CONTROL | MK_SHIFT, {1, 2}, &effect), S_OK);
  EXPECT_EQ(drops, 1);
  EXPECT_EQ(dropped, "abc");
  EXPECT_EQ(effect, DROPEFFECT_COPY) << "the handler has the last word";
  EXPECT_EQ(target->FDataObject(), nullptr);
  // Release returning 0 shows the target released its own reference during Drop.
  EXPECT_EQ(text->Release(), 0u) << "no reference left behind";
}

// The target refuses a drag offering no text at every step. It keeps no reference to the refused
// object: the count stays at the ComPtr's one.
TEST(DropTarget, ADragWithoutTextGetsNoEffectAndNoDrop) {
  ComPtr<TDropTarget> target(new TDropTarget(&kTextFormat, 1));
  int drops = 0;
  target->OnDrop = [&](IDataObject*, DWORD, POINTL, DWORD*) { ++drops; };
  ComPtr<OtherDataObject> files(new OtherDataObject);
  DWORD effect = DROPEFFECT_COPY;
  target->DragEnter(files.get(), 0, {0, 0}, &effect);
  EXPECT_EQ(effect, DROPEFFECT_NONE);
  effect = DROPEFFECT_COPY;
  target->DragOver(0, {0, 0}, &effect);
  EXPECT_EQ(effect, DROPEFFECT_NONE);
  effect = DROPEFFECT_COPY;
  target->Drop(files.get(), 0, {0, 0}, &effect);
  EXPECT_EQ(effect, DROPEFFECT_NONE);
  EXPECT_EQ(drops, 0);
  EXPECT_EQ(files->RefCount(), 1u);
}

// The exception from OnDragEnter stays inside DragEnter, which still returns S_OK and keeps the
// data object. DragLeave then gives that reference back.
TEST(DropTarget, AFailingHandlerDoesNotEscapeAndLeaveReleasesTheDrag) {
  ComPtr<TDropTarget> target(new TDropTarget(&kTextFormat, 1));
  target->OnDragEnter = [](IDataObject*, DWORD, POINTL, DWORD*) { throw std::runtime_error("x"); };
  ComPtr<TTextDataObject> text(new TTextDataObject("abc"));
  DWORD effect = 0;
  EXPECT_EQ(target->DragEnter(text.get(), 0, {0, 0}, &effect), S_OK);
  EXPECT_EQ(text->RefCount(), 2u);
  EXPECT_EQ(target->DragLeave(), S_OK);
  EXPECT_EQ(text->RefCount(), 1u);
}

}  // namespace
}  // namespace pomaret
