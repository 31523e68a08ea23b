// TForm_devav_az: the main window, the program itself. One class spread over files by concern:
// main_window.cpp (controls and menus), main_window_settings.cpp (start, settings, close),
// main_window_grid.cpp (the lookup grid in the window), main_window_menu.cpp (menu commands).
#pragma once

#include <QMainWindow>
#include <memory>
#include <string>

#include "platform/file_system.h"
#include "platform/qt/message_box.h"
#include "platform/qt/qt_text_measure.h"
#include "platform/registry.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QFrame;

namespace pomaret {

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

  TYubinGrid* FYubinGrid() const { return grid_.get(); }
  YubinGridView* GridView() const { return gridView_; }
  bool YubinGridReady() const { return yubinGridReady_; }
  bool RegistryDeleted() const { return registryDeleted_; }

  // The work text of every search input and its space removal.
  std::string SearchText;
  void Sub_DeleteSpace();

  void Sub_CreateYubinGrid();
  void Sub_YubinGridLayout();

  // Menu commands.
  void sakuin_kosinClick();
  void Exit1Click();
  void DisplayHelpClick();
  void HintoClick();
  void DisplayVerClick();
  void DelRegistryClick();
  void SaisyokaClick();
  // Checks `item` alone among the six reservation items.
  void CheckReservation(QAction* item);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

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
  void ShowFirstStartDialog();
  void DestroyYubinGrid();
  void RefreshGrid();

  RegistryFactory& registry_;
  MessageBoxSink sink_;
  QtTextMeasure measure_;
  std::unique_ptr<TYubinGrid> grid_;
  YubinGridView* gridView_ = nullptr;
  bool yubinGridReady_ = false;
  bool registryDeleted_ = false;
  bool AreaExitPending = false;
};

}  // namespace pomaret
