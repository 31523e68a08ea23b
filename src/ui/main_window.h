// TForm_devav_az: the main window, the program itself. One class spread over files by concern:
// main_window.cpp (controls and menus), main_window_settings.cpp (start, settings, close),
// main_window_grid.cpp (the lookup grid in the window), main_window_menu.cpp (menu commands),
// main_window_search.cpp (search input and navigation), main_window_result.cpp (row choice and
// the result display), main_window_copy.cpp (copy reservation, popup copies, paste search).
#pragma once

#include <QColor>
#include <QMainWindow>
#include <QPointer>
#include <memory>
#include <string>

#include "platform/file_system.h"
#include "platform/ole_interfaces.h"
#include "platform/qt/clipboard.h"
#include "platform/qt/message_box.h"
#include "platform/qt/qt_text_measure.h"
#include "platform/registry.h"
#include "ui/copy_forms.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QFrame;

namespace pomaret {

class BatchDialog;
class BatchRunner;
class LookupQuery;
class LookupSession;
class TDropTarget;
class TYubinGrid;
class YubinGridView;

class TForm_devav_az : public QMainWindow {
  Q_OBJECT
 public:
  // `registry` gives the settings; the program hands in the settings file, tests a scratch one.
  explicit TForm_devav_az(RegistryFactory& registry, QWidget* parent = nullptr);
  ~TForm_devav_az() override;

  // Controls, named as the window's design names them.
  QFrame* Panel_Hiyozi = nullptr;
  QLineEdit* Edit_DisplayYubinBango = nullptr;
  QLineEdit* Edit_DisplayZyusyo = nullptr;
  QLineEdit* Edit_ErrMessege = nullptr;
  QPushButton* Button_Buk = nullptr;
  QPushButton* Button_Kaisi = nullptr;
  QLineEdit* Edit_SakuinData = nullptr;
  QLineEdit* Edit_YubinBango = nullptr;
  QLineEdit* Edit_Todoufuken = nullptr;
  QLineEdit* Edit_Sichoson = nullptr;
  QLineEdit* Edit_Kobetu = nullptr;

  // Menu items.
  QAction* sakuin_kosin = nullptr;
  QAction* Exit1 = nullptr;
  QAction* DelRegistry = nullptr;
  QAction* JyusyCopy = nullptr;
  QAction* YubinBangoCopy = nullptr;
  QAction* AllCopy = nullptr;
  QAction* KigouCopy = nullptr;
  QAction* KigouJyusyoCopy = nullptr;
  QAction* NoCopy = nullptr;
  QAction* Saisyoka = nullptr;
  // Addresses in the display, the copies and the drags without Japan Post's notes.
  QAction* ChukiNozoku = nullptr;
  QAction* DisplayHelp = nullptr;
  QAction* Hinto = nullptr;
  QAction* DisplayVer = nullptr;
  QMenu* PopupMenu1 = nullptr;
  QAction* PupJyusyCopy = nullptr;
  QAction* PupYubinBangoCopy = nullptr;
  QAction* PupAllCopy = nullptr;
  QAction* PupKigouCopy = nullptr;
  QAction* PupKigouJyusyCopy = nullptr;
  QAction* PupPaste = nullptr;

  // The grid of the window's lookup session, which the window shows; null while an index update
  // has it closed.
  TYubinGrid* FYubinGrid() const;
  YubinGridView* GridView() const { return gridView_; }
  bool YubinGridReady() const { return yubinGridReady_; }
  bool RegistryDeleted() const { return registryDeleted_; }

  // The work text of every search input, as its query normalised it.
  std::string SearchText;

  void Sub_CreateYubinGrid();
  void Sub_YubinGridLayout();

  // Menu commands.
  void sakuin_kosinClick();
  void Exit1Click();
  void DisplayHelpClick();
  void HintoClick();
  void DisplayVerClick();
  void DelRegistryClick();
  // 一括検索: a CSV file answered row by row in its own dialog; a row it lists is searched here.
  void BatchSearchClick();
  // Opens the dialog on `path` beside this window; false when the file cannot be read.
  bool OpenBatch(const QString& path);
  BatchDialog* Batch() const;
  void SearchAddressText(const std::string& text);
  void SaisyokaClick();
  // Checks `item` alone among the six reservation items.
  void CheckReservation(QAction* item);

  // Search input. The exit handlers run when the focus moves from their field to another control
  // of this window.
  void Edit_SakuinDataExit();
  void Edit_YubinBangoExit();
  void Edit_TodoufukenExit();
  void Edit_SichosonExit();
  void Edit_KobetuExit();
  void Button_KaisiClick();
  void Button_BukClick();
  void Sub_AreaSakuin();
  // Shows the outcome of a refresh whose SakuinData came from SearchText (drop, paste).
  void Sub_ShowSakuinDataResult();
  bool AreaExitPendingSet() const { return AreaExitPending; }

  // Row choice and the result display.
  void YubinGridKeyUp(int key, Qt::KeyboardModifiers shift);
  void YubinGridMouseUp(Qt::MouseButton button);
  void Sub_SelectRow();
  // Shows the grid's current row as the final result and runs the reserved copy.
  void Sub_DisplayResult();

  // Copy reservation, popup copies and the paste search.
  void ReservedCopy();
  void PopupMenu1Popup();
  // The five popup copy commands: the form's text on the clipboard, no font colour changed.
  void PupCopyClick(CopyForm form);
  void PupPasteClick();

  // Drag and drop: the marking of the display fields, the drag of the marked texts, the drop.
  // True exactly while a drag from the display fields runs.
  static inline bool OwnDrag = false;
  void Edit_DisplayYubinBangoMouseEnter();
  void Edit_DisplayZyusyoMouseEnter();
  void Edit_DisplayYubinBangoMouseDown();
  void Edit_DisplayZyusyoMouseDown();
  void DropTargetDrop(IDataObject* data, DWORD keyState, POINTL pt, DWORD* effect);
  // The states of the two display fields, which their colours show: marked for a drag, and the
  // text copied by the reservation.
  bool IsMarked(const QLineEdit* edit) const { return StateOf(edit).marked; }
  bool IsCopied(const QLineEdit* edit) const { return StateOf(edit).copied; }
  static QColor SkyBlue();
  TDropTarget* FDropTarget = nullptr;

  // The colours that carry state: an input field not used by the current listing, a display field
  // whose text the reservation copied.
  static QColor SilverColour();
  static QColor CopiedColour();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void BuildMenus();
  void BuildPopupMenu();
  void SetHintsShown(bool shown);
  void FormCreate();
  void FormClose();
  void ReadSettings(TRegistry& reg);
  void WriteFirstStartSettings(TRegistry& reg, const std::string& currentDir);
  void WriteWindowSettings(TRegistry& reg);
  // Stores the place the window system gave the new window; known only once it is shown.
  void WriteFirstStartPlace();
  void ShowFirstStartDialog();
  // In a folder without a single index file, asks once whether to build the set. False when the
  // user declined or the build failed: the grid then opens without a message per missing file.
  bool OfferFirstBuild();
  void DestroyYubinGrid();
  // The data directory the settings name; empty when they name none.
  std::string CurrentDirSetting();
  // Runs `query` through the lookup session and shows the rows and the message it left in the
  // grid.
  void Search(const LookupQuery& query);
  TYubinGrid& Grid() const { return *FYubinGrid(); }

  // Search input wiring: focus moves and the two buttons.
  void WireSearchInput();
  // Enter in an input field does what a click on 開始 does: the field is left for the button,
  // then the button runs.
  void WireEnterKey();
  void FieldEnterPressed(QLineEdit* field);
  void FocusMoved(QWidget* old, QWidget* now);
  // Which search produced the outcome being shown; the outcome table has a row for each.
  enum class Entry { SakuinData, SakuinDataResult, YubinBango, Area, Back };
  void ShowOutcome(Entry entry);
  // Puts `text` into `edit` only when it differs, so that the same text keeps the modified mark.
  static void SetFieldText(QLineEdit* edit, const QString& text);
  // Input-mode mark: white and a tab stop, or grey and skipped by Tab.
  static void SetInputMode(QLineEdit* edit, bool inUse);
  void FillAreaFieldsFromGrid();
  // The message field at the right of the display, as wide as its text needs.
  void PlaceMessage();
  void ClearDisplay();
  // Both display fields from the grid's current row, in normal colours.
  void FillDisplayFromRow(int row);
  void SetDisplayFontCopied(QLineEdit* edit, bool copied);
  // A display field unmarked and in its normal font colour, as every new selection starts.
  void SetDisplayNormal(QLineEdit* edit);
  // The two texts the copy forms and drags are built from: the chosen row's code, with the
  // mouse-over mark in front while it shows, and its address as the notes setting wants it.
  std::string CodeText() const;
  std::string AddressText() const;
  // The display fields' texts from the chosen row and the mark.
  void ShowChosenRow();
  void SetMarked(QLineEdit* edit, bool marked);
  void DragMarkedTexts(bool fromCode);
  void RegisterDropTarget();
  void RevokeDropTarget();
  // Searches a dropped or pasted text as the free search text: trimmed, every space removed.
  void SearchDroppedText(const std::string& text);
  // Puts `text` alone on the clipboard and minimises when Saisyoka asks for it.
  void CopyToClipboard(const std::string& text);

  RegistryFactory& registry_;
  MessageBoxSink sink_;
  QtTextMeasure measure_;
  std::unique_ptr<LookupSession> session_;
  YubinGridView* gridView_ = nullptr;
  bool yubinGridReady_ = false;
  bool registryDeleted_ = false;
  bool AreaExitPending = false;
  // Set while a search started by leaving a field runs; the focus moves it makes are not exits.
  bool handlingExit_ = false;
  QMetaObject::Connection focusConnection_;
  bool firstStartPlacePending_ = false;
  // Whether the pointer is over a display field, so that only a real entry cycles its mark.
  bool pointerInCode_ = false;
  bool pointerInAddress_ = false;
  struct DisplayState {
    bool marked = false;
    bool copied = false;
  };
  DisplayState codeState_;
  DisplayState addressState_;
  // The row the user chose last, or a search's single result, in code page 932: what the display
  // shows and what is handed on. Empty while the display is clear.
  struct ChosenRow {
    std::string code;
    std::string address;  // with Japan Post's notes, as the grid lists it
    std::string addressWithoutNotes;
  };
  ChosenRow chosen_;
  // The mouse-over cycle's 〒 in front of the shown code.
  bool markInFront_ = false;
  // Of Edit_DisplayYubinBango or Edit_DisplayZyusyo.
  const DisplayState& StateOf(const QLineEdit* edit) const {
    return edit == Edit_DisplayYubinBango ? codeState_ : addressState_;
  }
  DisplayState& StateOf(const QLineEdit* edit) {
    return edit == Edit_DisplayYubinBango ? codeState_ : addressState_;
  }
  TClipboard clipboard_;
  // The batch outlives its dialog, so that closing either stops it first.
  BatchRunner* batchRunner_ = nullptr;
  QPointer<BatchDialog> batchDialog_;
  // Where the last batch file was chosen: the user's files, not the data folder.
  QString batchFolder_;
  // Asks to stop a running batch before the window closes; false when the user lets it go on.
  bool EndBatchForClose();
};

}  // namespace pomaret
