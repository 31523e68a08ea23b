// TForm_Set_ShortCut: the first start's offer to put launchers on the desktop and in the
// applications menu.
#pragma once

#include <QDialog>
#include <string>

#include "platform/file_system.h"
#include "platform/message_sink.h"
#include "platform/registry.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace pomaret {

// Shown modally and released by its owner. The create button makes the ticked launchers of
// `programPath` and closes the dialog; closing it any other way makes none.
class TForm_Set_ShortCut : public QDialog {
  Q_OBJECT
 public:
  TForm_Set_ShortCut(RegistryFactory& registry, MessageSink& messages, FileSystem& files,
                     std::string programPath, QWidget* parent = nullptr);

  // Controls, named as the dialog's design names them.
  QLabel* Label1 = nullptr;
  QCheckBox* CheckBox_Set_Start = nullptr;
  QCheckBox* CheckBox_Desk_Top = nullptr;
  QPushButton* Button_Create = nullptr;

  void Button_CreateClick();

 private:
  RegistryFactory& registry_;
  MessageSink& messages_;
  std::string programPath_;
};

}  // namespace pomaret
