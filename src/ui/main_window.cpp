// The window's controls and menus at their design places, sizes and texts.
#include "ui/batch_dialog.h"
#include "ui/main_window.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QResizeEvent>
#include <algorithm>

#include "lookup/code_text.h"
#include "lookup/lookup_session.h"
#include "lookup/yubin_grid.h"
#include "ui/byte_limit_validator.h"
#include "ui/copy_form_items.h"
#include "ui/grid_view.h"
#include "ui/held_key_filter.h"
#include "ui/message_field.h"
#include "ui/ui_texts.h"

namespace pomaret {

namespace {

constexpr int kClientWidth = 734;
constexpr int kClientHeight = 660;
// The display panel's right-anchored parts at their design places in its 730 pixels: the address
// display ends at 615, the message field spans 622 to 722.
constexpr int kDisplayRightMargin = 730 - 203 - 412;
constexpr int kMessageWidth = 100;
constexpr int kMessageRightMargin = 730 - 622 - kMessageWidth;
constexpr int kMessageGap = 622 - (203 + 412);
// What a long message leaves of the address display: an address's start while one is shown, and
// while none is, the field's frame.
constexpr int kShownDisplayLeast = 240;
constexpr int kEmptyDisplayLeast = 40;

QFont UiFont(int pixels) {
  QFont f(ui_text::kJapaneseUiFont);
  f.setPixelSize(pixels);
  return f;
}

QLabel* MakeLabel(QWidget* parent, const QString& text, int left, int top) {
  auto* label = new QLabel(text, parent);
  label->move(left, top);
  label->adjustSize();
  return label;
}

QLineEdit* MakeEdit(QWidget* parent, const char* name, int left, int top, int width, int height) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setGeometry(left, top, width, height);
  return edit;
}

// A read-only field of the display panel: no tab stop, an arrow cursor.
void MakeDisplayOnly(QLineEdit* edit) {
  edit->setReadOnly(true);
  edit->setFocusPolicy(Qt::ClickFocus);
  edit->setCursor(Qt::ArrowCursor);
}

}  // namespace

TForm_devav_az::TForm_devav_az(RegistryFactory& registry, QWidget* parent)
    : QMainWindow(parent), registry_(registry), sink_(this), measure_(UiFont(13)) {
  setObjectName("Form_devav_az");
  setWindowTitle(ui_text::kAppName);
  setFont(UiFont(13));
  BuildControls();
  BuildMenus();
  WireSearchInput();
  WireEnterKey();
  new HeldEnterFilter(this);
  resize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
  Edit_DisplayYubinBango->installEventFilter(this);
  Edit_DisplayZyusyo->installEventFilter(this);
  FormCreate();
  // Qt keeps this widget's drag handling across any change of its native window, so one
  // registration lasts the window's life.
  RegisterDropTarget();
}

TForm_devav_az::~TForm_devav_az() {
  // The dialog has no parent to take it along; its batch stops with the runner, a child.
  delete batchDialog_.data();
  RevokeDropTarget();
  // The children go after this object; their focus leaving must not reach its handlers.
  disconnect(focusConnection_);
}

void TForm_devav_az::BuildControls() {
  auto* client = new QWidget(this);
  setCentralWidget(client);

  Panel_Hiyozi = new QFrame(client);
  Panel_Hiyozi->setObjectName("Panel_Hiyozi");
  Panel_Hiyozi->setGeometry(0, 0, 730, 41);
  Panel_Hiyozi->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Panel_Hiyozi->setFont(UiFont(15));
  MakeLabel(Panel_Hiyozi, QStringLiteral("郵便番号"), 10, 10);
  Edit_DisplayYubinBango = MakeEdit(Panel_Hiyozi, "Edit_DisplayYubinBango", 74, 10, 87, 23);
  MakeDisplayOnly(Edit_DisplayYubinBango);
  // The window's own size: at the panel's larger one the field cannot show 〒 and all 8 bytes.
  Edit_DisplayYubinBango->setFont(UiFont(13));
  MakeLabel(Panel_Hiyozi, QStringLiteral("住所"), 167, 10);
  Edit_DisplayZyusyo = MakeEdit(Panel_Hiyozi, "Edit_DisplayZyusyo", 203, 10, 412, 23);
  MakeDisplayOnly(Edit_DisplayZyusyo);
  Edit_DisplayZyusyo->setFont(UiFont(15));
  Edit_ErrMessege = new MessageField(Panel_Hiyozi);
  Edit_ErrMessege->setObjectName("Edit_ErrMessege");
  Edit_ErrMessege->setGeometry(622, 16, 100, 17);
  MakeDisplayOnly(Edit_ErrMessege);
  Edit_ErrMessege->setCursor(Qt::IBeamCursor);
  Edit_ErrMessege->setFrame(false);
  Edit_ErrMessege->setFont(UiFont(13));
  connect(Edit_ErrMessege, &QLineEdit::textChanged, this, &TForm_devav_az::PlaceMessage);
  connect(Edit_DisplayZyusyo, &QLineEdit::textChanged, this, &TForm_devav_az::PlaceMessage);
  QPalette red = Edit_ErrMessege->palette();
  red.setColor(QPalette::Base, red.color(QPalette::Button));
  red.setColor(QPalette::Text, Qt::red);
  Edit_ErrMessege->setPalette(red);

  MakeLabel(client, QStringLiteral("索引"), 8, 58);
  Button_Buk = new QPushButton(QStringLiteral("戻る"), client);
  Button_Buk->setObjectName("Button_Buk");
  Button_Buk->setGeometry(130, 47, 40, 20);
  Button_Buk->setFocusPolicy(Qt::ClickFocus);
  Button_Kaisi = new QPushButton(QStringLiteral("開始"), client);
  Button_Kaisi->setObjectName("Button_Kaisi");
  Button_Kaisi->setGeometry(190, 47, 40, 20);
  Button_Kaisi->setFocusPolicy(Qt::ClickFocus);
  MakeLabel(client, QStringLiteral("郵便番号"), 256, 58);
  MakeLabel(client, QStringLiteral("都道府県"), 328, 58);
  MakeLabel(client, QStringLiteral("市区町村"), 400, 58);
  MakeLabel(client, QStringLiteral("地名ｏｒ事業所名"), 520, 58);

  Edit_SakuinData = MakeEdit(client, "Edit_SakuinData", 8, 77, 241, 21);
  Edit_YubinBango = MakeEdit(client, "Edit_YubinBango", 255, 77, 65, 21);
  Edit_Todoufuken = MakeEdit(client, "Edit_Todoufuken", 329, 77, 65, 21);
  Edit_Sichoson = MakeEdit(client, "Edit_Sichoson", 400, 77, 113, 21);
  Edit_Kobetu = MakeEdit(client, "Edit_Kobetu", 519, 77, 207, 21);
  // The Japanese input method is switched on in the name fields and off in the code field.
  for (QLineEdit* e : {Edit_SakuinData, Edit_Todoufuken, Edit_Sichoson, Edit_Kobetu}) {
    e->setAttribute(Qt::WA_InputMethodEnabled, true);
  }
  Edit_YubinBango->setAttribute(Qt::WA_InputMethodEnabled, false);
  // A code typed in full-width digits or with a 〒 fits once it is read.
  Edit_YubinBango->setValidator(new ByteLimitValidator(8, Edit_YubinBango, &CodeAsTyped));
  Edit_Todoufuken->setValidator(new ByteLimitValidator(8, Edit_Todoufuken));
  // Every drop on the window goes to its drop target, which searches it; a field taking the text
  // in itself would keep it from there.
  for (QLineEdit* e : findChildren<QLineEdit*>()) e->setAcceptDrops(false);
  setTabOrder(Edit_SakuinData, Edit_YubinBango);
  setTabOrder(Edit_YubinBango, Edit_Todoufuken);
  setTabOrder(Edit_Todoufuken, Edit_Sichoson);
  setTabOrder(Edit_Sichoson, Edit_Kobetu);

  SetHintsShown(false);
}

void TForm_devav_az::SetHintsShown(bool shown) {
  const std::pair<QWidget*, QString> hints[] = {
      {Edit_DisplayYubinBango, QStringLiteral("選択した郵便番号を表示")},
      {Edit_DisplayZyusyo, QStringLiteral("選択した住所・事業所名を表示")},
      {Button_Buk, QStringLiteral("一つ上の一覧を表示")},
      {Button_Kaisi, QStringLiteral("索引を開始")},
      {Edit_SakuinData, QStringLiteral("索引する住所を入れる")},
      {Edit_YubinBango, QStringLiteral("索引する郵便番号を入れる")},
      {Edit_Todoufuken, QStringLiteral("索引する都道府県名を入れる")},
      {Edit_Sichoson, QStringLiteral("索引する市区町村名を入れる")},
      {Edit_Kobetu, QStringLiteral("索引する地名または事業所名を入れる")},
  };
  for (const auto& [widget, hint] : hints) widget->setToolTip(shown ? hint : QString());
}

void TForm_devav_az::BuildMenus() {
  QMenu* file = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
  sakuin_kosin =
      file->addAction(QStringLiteral("索引ファイル更新"), this, &TForm_devav_az::sakuin_kosinClick);
  file->addAction(QStringLiteral("一括検索(&B)…"), this, &TForm_devav_az::BatchSearchClick);
  file->addSeparator();
  Exit1 = file->addAction(QStringLiteral("終了(&E)"), this, &TForm_devav_az::Exit1Click);
  file->addSeparator();
  DelRegistry = file->addAction(QStringLiteral("レジストリデータ削除"), this,
                                &TForm_devav_az::DelRegistryClick);

  QMenu* copy = menuBar()->addMenu(QStringLiteral("コピー予約(&C)"));
  for (const CopyFormItem& item : kCopyFormItems) {
    QAction* a = copy->addAction(QString::fromUtf8(item.menuCaption));
    a->setCheckable(true);
    connect(a, &QAction::triggered, this, [this, a] { CheckReservation(a); });
    this->*item.reservation = a;
    if (item.separatorAfter) copy->addSeparator();
  }

  QMenu* settings = menuBar()->addMenu(QStringLiteral("設定(&S)"));
  Saisyoka = settings->addAction(QStringLiteral("コピー後最小化(&S)"), this,
                                 &TForm_devav_az::SaisyokaClick);
  Saisyoka->setCheckable(true);
  ChukiNozoku = settings->addAction(QStringLiteral("注記を除く(&N)"));
  ChukiNozoku->setCheckable(true);
  ChukiNozoku->setChecked(true);
  // The address already shown follows the setting, as the next copy will.
  connect(ChukiNozoku, &QAction::toggled, this, [this] { ShowChosenRow(); });

  QMenu* help = menuBar()->addMenu(QStringLiteral("ヘルプ(&H)"));
  DisplayHelp =
      help->addAction(QStringLiteral("ヘルプ(&H)"), this, &TForm_devav_az::DisplayHelpClick);
  Hinto = help->addAction(QStringLiteral("ヒント表示"), this, &TForm_devav_az::HintoClick);
  Hinto->setCheckable(true);
  help->addSeparator();
  DisplayVer =
      help->addAction(QStringLiteral("バージョン"), this, &TForm_devav_az::DisplayVerClick);

  BuildPopupMenu();
}

void TForm_devav_az::BuildPopupMenu() {
  PopupMenu1 = new QMenu(this);
  for (const CopyFormItem& item : kCopyFormItems) {
    if (!item.popup) continue;
    QAction* a = PopupMenu1->addAction(QString::fromUtf8(item.popupCaption));
    connect(a, &QAction::triggered, this, [this, form = *item.form] { PupCopyClick(form); });
    this->*item.popup = a;
    if (item.separatorAfter) PopupMenu1->addSeparator();
  }
  PupPaste = PopupMenu1->addAction(QStringLiteral("貼り付け索引"));
  connect(PopupMenu1, &QMenu::aboutToShow, this, &TForm_devav_az::PopupMenu1Popup);
  connect(PupPaste, &QAction::triggered, this, &TForm_devav_az::PupPasteClick);
  setContextMenuPolicy(Qt::CustomContextMenu);
  // A read-only field would open its own edit menu; it leaves the right click to the window. The
  // input fields keep theirs, to cut, copy and paste while typing.
  for (QLineEdit* e : {Edit_DisplayYubinBango, Edit_DisplayZyusyo, Edit_ErrMessege}) {
    e->setContextMenuPolicy(Qt::NoContextMenu);
  }
  connect(this, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { PopupMenu1->popup(mapToGlobal(pos)); });
}

void TForm_devav_az::PlaceMessage() {
  // The design width holds the search messages. A longer one (where to build the index, where a
  // name was looked for) takes its room from the address display instead of covering it, leaving
  // the display the room an address needs while it shows one; what still does not fit is cut,
  // the whole text in the field's tooltip.
  const int panel = Panel_Hiyozi->width();
  const int right = panel - kMessageRightMargin;
  const int displayLeft = Edit_DisplayZyusyo->x();
  const int displayFull = panel - kDisplayRightMargin - displayLeft;
  const int displayLeast = std::min(
      displayFull, Edit_DisplayZyusyo->text().isEmpty() ? kEmptyDisplayLeast : kShownDisplayLeast);
  const int widest = std::max(kMessageWidth, right - kMessageGap - displayLeft - displayLeast);
  const int wanted = Edit_ErrMessege->fontMetrics().horizontalAdvance(Edit_ErrMessege->text()) + 6;
  const int width = std::clamp(wanted, kMessageWidth, widest);
  Edit_ErrMessege->setGeometry(right - width, Edit_ErrMessege->y(), width,
                               Edit_ErrMessege->height());
  Edit_ErrMessege->setCursorPosition(0);
  Edit_DisplayZyusyo->resize(std::min(displayFull, right - width - kMessageGap - displayLeft),
                             Edit_DisplayZyusyo->height());
}

void TForm_devav_az::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // The anchored controls keep their distance to the right edge of the client area.
  const int client = width();  // the client area spans the whole width
  Panel_Hiyozi->resize(client - (kClientWidth - 730), Panel_Hiyozi->height());
  PlaceMessage();
  Edit_Kobetu->resize(client - (kClientWidth - 519 - 207) - Edit_Kobetu->x(),
                      Edit_Kobetu->height());
  // FormResize
  if (yubinGridReady_) Sub_YubinGridLayout();
}

}  // namespace pomaret
