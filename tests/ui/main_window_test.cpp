/*
 * Tests the main window over a sample index set that SetUp builds in a fresh temporary folder for
 * each test. The tests cover first and later starts against the settings store, the desktop and
 * menu launchers, the grid's layout, removal of the settings, and rebuilds through the update
 * dialog. Each test constructs TForm_devav_az with the settings factory. Modal dialogs that the
 * constructor or a command opens are answered by handlers queued with AnswerNextModal before that
 * call, and message boxes are collected by MessageBoxRecorder. Because SetUp removes settings and
 * launchers, every test is a first start unless it writes settings itself.
 */
#include "ui/main_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include "index/file_names.h"
#include "lookup/yubin_grid.h"
#include "platform/file_lock.h"
#include "platform/qt/qt_text.h"
#include "ui/grid_view.h"
#include "ui/shortcut_dialog.h"
#include "ui/update_dialog.h"
#include "ui_fixture.h"

namespace pomaret::test {
namespace {

// The desktop and menu launchers share one file name. Tests check their presence, and a desktop
// launcher must also be executable.
QString DesktopLauncher() {
  return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation) + "/Pomaret.desktop";
}
QString MenuLauncher() {
  return QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation) +
         "/Pomaret.desktop";
}

// Answers the launcher dialog by creating launchers. On any other dialog the assertion leaves this
// helper early, so nothing is clicked and the failure is recorded.
void PressCreate(QWidget* dialog) {
  auto* d = qobject_cast<TForm_Set_ShortCut*>(dialog);
  ASSERT_NE(d, nullptr) << "the launcher dialog was expected";
  d->Button_Create->click();
}

// Reads one grid column from row 1 on, leaving row 0 out, converting each cell from code page 932.
// For the 47 prefectures, RowCount is therefore 48.
std::vector<QString> Column(const TYubinGrid& grid, int col) {
  std::vector<QString> out;
  for (int r = 1; r < grid.RowCount(); ++r) out.push_back(FromCp932(grid.Cells(col, r)));
  return out;
}

class MainWindowTest : public ::testing::Test {
 protected:
  // Settings are removed so the window sees a first start. Launchers are removed so that any
  // launcher found later was made by the test. Their folders are made so that creating a launcher
  // can succeed.
  void SetUp() override {
    RemoveSettings();
    QFile::remove(DesktopLauncher());
    QFile::remove(MenuLauncher());
    // The desktop's folders exist on a desktop; a missing one would just get no launcher.
    QDir().mkpath(QFileInfo(DesktopLauncher()).absolutePath());
    QDir().mkpath(QFileInfo(MenuLauncher()).absolutePath());
    BuildSampleSet(data.path());
  }
  // data is declared before cwd, so the temporary folder exists when cwd is built from its path.
  TempDir data;
  WorkingDirectory cwd{data.path()};
  MessageBoxRecorder boxes;
  SettingsRegistryFactory settings;
};

TEST_F(MainWindowTest, FirstStartWritesTheDefaultsAndOffersLaunchersOnce) {
  int dialogs = 0;
  // dialogs counts each modal that appears, answered by creating launchers.
  AnswerNextModal(PressCreate, &dialogs);
  {
    TForm_devav_az window(settings);
    EXPECT_EQ(dialogs, 1);
    const auto values = SettingsValues();
    std::map<QString, QString> expected = FirstStartValues(data.path());
    // Size and place are not fixed defaults. They are compared with what the window actually got,
    // and only FormLeft is checked to parse as an integer.
    expected["FormWidth"] = QString::number(window.width());
    expected["FormHeight"] = QString::number(window.height());
    expected["FormLeft"] = values.at("FormLeft");  // wherever the platform put the new window
    expected["FormTop"] = values.at("FormTop");
    EXPECT_EQ(values, expected);
    bool numbers = false;
    values.at("FormLeft").toInt(&numbers);
    EXPECT_TRUE(numbers);
    EXPECT_TRUE(window.NoCopy->isChecked());
    EXPECT_FALSE(window.JyusyCopy->isChecked());
    EXPECT_TRUE(QFileInfo(DesktopLauncher()).isExecutable());
    EXPECT_TRUE(QFileInfo(MenuLauncher()).isFile());
    ASSERT_TRUE(window.YubinGridReady());
    const auto prefectures = Column(*window.FYubinGrid(), 1);
    ASSERT_EQ(prefectures.size(), 47u);
    EXPECT_EQ(prefectures.front(), "北海道");
    EXPECT_EQ(window.Edit_ErrMessege->text(), "");
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join("|").toStdString();
  }
  // The settings now exist. processEvents gives any queued dialog its chance to appear before the
  // count is checked again.
  TForm_devav_az again(settings);
  QApplication::processEvents();
  EXPECT_EQ(dialogs, 1) << "a later start offers no launchers";
}

TEST_F(MainWindowTest, AnInstalledMenuEntryIsNotMadeTwice) {
  // Puts an empty lower-case pomaret.desktop under the applications folder of XDG_DATA_DIRS, taken
  // as a single folder. The launcher dialog must then disable its start-menu box, and only the
  // desktop launcher is made.
  const QString system = qEnvironmentVariable("XDG_DATA_DIRS") + "/applications";
  QDir().mkpath(system);
  QFile entry(system + "/pomaret.desktop");
  ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
  entry.close();
  bool offered = true;
  AnswerNextModal([&offered](QWidget* d) {
    offered = qobject_cast<TForm_Set_ShortCut*>(d)->CheckBox_Set_Start->isEnabled();
    PressCreate(d);
  });
  TForm_devav_az window(settings);
  // Removed straight after construction, so later tests do not see an installed entry.
  QFile::remove(entry.fileName());
  EXPECT_FALSE(offered);
  EXPECT_FALSE(QFileInfo::exists(MenuLauncher()));
  EXPECT_TRUE(QFileInfo(DesktopLauncher()).isExecutable());
}

TEST_F(MainWindowTest, FirstStartStoresThePlaceTheShownWindowGot) {
  AnswerNextModal([](QWidget* d) { d->close(); });  // no launchers
  TForm_devav_az window(settings);
  // The place is set before show, as the window system would, so the stored FormLeft and FormTop
  // come from the shown window rather than zero.
  window.move(150, 120);  // where the window system puts it as it shows it
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QApplication::processEvents();
  const auto values = SettingsValues();
  EXPECT_EQ(values.at("FormLeft"), QString::number(window.x()));
  EXPECT_EQ(values.at("FormTop"), QString::number(window.y()));
  EXPECT_NE(values.at("FormLeft"), "0");
  // 14 values: every setting the window keeps is in the store after a first start.
  EXPECT_EQ(values.size(), 14u);

  // A window manager places the window a while after it was shown.
  window.move(545, 340);
  // Delivers the move, after which the store holds the new place.
  QApplication::processEvents();
  EXPECT_EQ(SettingsValues().at("FormLeft"), "545");
  EXPECT_EQ(SettingsValues().at("FormTop"), "340");
}

TEST_F(MainWindowTest, TheGridKeepsItsMarginsAtEverySize) {
  AnswerNextModal([](QWidget* d) { d->close(); });  // no launchers
  TForm_devav_az window(settings);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  for (const QSize size : {window.size(), QSize(800, 600), QSize(1000, 900)}) {
    window.resize(size);
    QApplication::processEvents();
    const QRect grid = window.GridView()->geometry();
    const QWidget* client = window.centralWidget();
    // The grid's top-left is fixed, and 9 pixels stay free at the right and bottom whatever the
    // size. right() is inclusive, so a client width of 800 with the grid's right at 790 gives 800
    // - 790 - 1 = 9.
    EXPECT_EQ(grid.topLeft(), QPoint(5, 106)) << size.width();
    EXPECT_EQ(client->width() - grid.right() - 1, 9) << size.width();
    EXPECT_EQ(client->height() - grid.bottom() - 1, 9) << size.width();
  }
}

TEST_F(MainWindowTest, LaterStartsRestoreAndCloseSavesWhatTheUserLeft) {
  // Values of mixed quality: a prefecture with a trailing space, an empty municipality, "x" for a
  // mark, and one mark missing.
  WriteSettings({{"CurrentDir", QString::fromStdString(data.path())},
                 {"FormWidth", "800"},
                 {"FormHeight", "600"},
                 {"FormLeft", "30"},
                 {"FormTop", "40"},
                 {"Saisyoka", "1"},
                 {"Todoufuken", "東京都 "},
                 {"Sichoson", ""},
                 {"JyusyCopy", "1"},
                 {"AllCopy", "x"},
                 {"KigouCopy", "0"},
                 {"KigouJyusyoCopy", "0"},
                 {"NoCopy", "0"}});  // YubinBangoCopy missing
  {
    TForm_devav_az window(settings);
    EXPECT_EQ(window.size(), QSize(800, 600));
    EXPECT_EQ(window.pos(), QPoint(30, 40));
    EXPECT_TRUE(window.Saisyoka->isChecked());
    EXPECT_EQ(window.Edit_Todoufuken->text(), "東京都 ") << "shown as stored, space and all";
    EXPECT_EQ(window.Edit_Kobetu->text(), "");
    // Only exactly "0" turns a mark off: "x" and a missing value turn it on.
    EXPECT_TRUE(window.JyusyCopy->isChecked());
    EXPECT_TRUE(window.AllCopy->isChecked());
    EXPECT_TRUE(window.YubinBangoCopy->isChecked());
    EXPECT_FALSE(window.NoCopy->isChecked());
    // The first listing uses the prefecture without its space: Tokyo's municipalities.
    EXPECT_EQ(Column(*window.FYubinGrid(), 2), (std::vector<QString>{"千代田区", "中央区"}));

    window.Edit_Sichoson->setText("千代田区");
    // After this call, the values saved at close hold NoCopy on and JyusyCopy off.
    window.CheckReservation(window.NoCopy);
    window.resize(900, 700);
    // Closing saves. The window is destroyed at the block's end, before the store is read.
    window.close();
  }
  const auto values = SettingsValues();
  EXPECT_EQ(values.at("FormWidth"), "900");
  EXPECT_EQ(values.at("Sichoson"), "千代田区");
  EXPECT_EQ(values.at("Todoufuken"), "東京都 ");
  EXPECT_EQ(values.at("NoCopy"), "1");
  EXPECT_EQ(values.at("JyusyCopy"), "0");
  EXPECT_EQ(values.at("CurrentDir"), QString::fromStdString(data.path()))
      << "never written at close";
  // Still 14 values, so the missing YubinBangoCopy has been written at close.
  EXPECT_EQ(values.size(), 14u);
}

TEST_F(MainWindowTest, DamagedSettingsNeverKeepTheWindowFromOpening) {
  // Numbers that do not parse, a negative height and an exponent form. The window keeps its design
  // size either way.
  WriteSettings({{"CurrentDir", QString::fromStdString(data.path())},
                 {"FormWidth", "wide"},
                 {"FormHeight", "-5"},
                 {"FormLeft", "1e3"}});
  {
    TForm_devav_az window(settings);
    EXPECT_GT(window.width(), 700) << "design size kept";
    EXPECT_EQ(Column(*window.FYubinGrid(), 1).size(), 47u);
  }
  // A settings "file" that is a folder can be neither read nor created.
  RemoveSettings();
  // A folder at the settings file's path makes both reading and writing fail. value(0) yields an
  // empty text if no box came, so the check fails rather than crashing.
  QDir().mkpath(SettingsFilePath());
  TForm_devav_az window(settings);
  EXPECT_EQ(boxes.texts.value(0), "レジストリに登録できません(devav_az)");
  EXPECT_TRUE(window.YubinGridReady());
  window.close();
  EXPECT_EQ(boxes.texts.last(), "レジストリに登録できません(devav_az.FormClose)");
  // The folder is removed so later tests can write their settings again.
  QDir().rmdir(SettingsFilePath());
}

TEST_F(MainWindowTest, RemovalDeletesSettingsAndLaunchersAndSavesNothing) {
  // Launchers are made here so the removal has files to delete.
  AnswerNextModal(PressCreate);
  TForm_devav_az window(settings);
  window.show();
  ASSERT_TRUE(QFileInfo(MenuLauncher()).isFile());
  // The resize before removal must not be saved: afterwards there is no settings file at all, and
  // the window is hidden.
  window.resize(1000, 900);
  window.DelRegistryClick();
  EXPECT_EQ(boxes.texts, QStringList{"Pomaretのレジストリは削除されました"});
  EXPECT_FALSE(QFileInfo::exists(SettingsFilePath()));
  EXPECT_TRUE(QFileInfo(QFileInfo(SettingsFilePath()).absolutePath()).isDir()) << "Orvelle stays";
  EXPECT_FALSE(QFileInfo::exists(DesktopLauncher()));
  EXPECT_FALSE(QFileInfo::exists(MenuLauncher()));
  EXPECT_FALSE(window.isVisible());
  EXPECT_TRUE(window.RegistryDeleted());
}

TEST_F(MainWindowTest, UpdateCommandRebuildsAndListsTheNewPrefectures) {
  AnswerNextModal([](QWidget* d) { d->close(); });  // no launchers
  TForm_devav_az window(settings);
  window.Edit_Kobetu->setText("本町");
  window.Edit_ErrMessege->setText("該当なし");  // what the last search in the old data said
  // Without jigyosyo.csv, only addresses are registered. The new ken_all.csv holds two CRLF rows
  // in code page 932, one for Hokkaido and one for Aomori.
  QFile::remove(QString::fromStdString(data.File("jigyosyo.csv")));
  WriteFile(data.File("ken_all.csv"),
            Utf8ToCp932("01101,\"060  "
                        "\",\"0600000\",\"ﾎｯｶｲﾄﾞｳ\",\"ｻｯﾎﾟﾛｼ\",\"ｱ\",\"北海道\",\"札幌市\","
                        "\"本町\",0,0,0,0,0,0\r\n"
                        "02201,\"030  "
                        "\",\"0300000\",\"ｱｵﾓﾘｹﾝ\",\"ｱｵﾓﾘｼ\",\"ｱ\",\"青森県\",\"青森市\",\"本町\","
                        "0,0,0,0,0,0\r\n"));
  QString finalStatus;
  // The dialog is checked before start is clicked. Its label is read once the click returns, which
  // is when the build has finished.
  AnswerNextModal([&finalStatus, this](QWidget* d) {
    auto* dialog = qobject_cast<TForm_file_kosin*>(d);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Label_display->text(), "データの登録を開始します");
    EXPECT_EQ(dialog->Label_folder->toolTip(), QString::fromStdString(data.path()));
    EXPECT_TRUE(dialog->Label_folder->text().startsWith("フォルダ: "));
    dialog->Button_kaisi->click();
    finalStatus = dialog->Label_display->text();
  });
  window.sakuin_kosinClick();
  EXPECT_EQ(finalStatus, "郵便番号索引ファイル作成中");
  EXPECT_EQ(boxes.texts,
            (QStringList{"郵便番号データの登録を開始します",
                         "事業所郵便番号データ\"jigyosyo.csv\" が無いので登録できません",
                         "住所郵便番号を登録しました　事業所郵便番号は登録していません"}));
  EXPECT_EQ(Column(*window.FYubinGrid(), 1), (std::vector<QString>{"北海道", "青森県"}));
  EXPECT_EQ(window.Edit_Kobetu->text(), "本町") << "the fields are left as they were";
  EXPECT_EQ(window.Edit_ErrMessege->text(), "") << "the new data answers for itself";

  // The version names the date of the data the set was built from: here, of today's ken_all.csv.
  boxes.texts.clear();
  // The version box names the data date as yyyy年M月d日, taken from ken_all.csv's modification date,
  // as recorded in postal-date.txt.
  window.DisplayVerClick();
  const QDate today =
      QFileInfo(QString::fromStdString(data.File("ken_all.csv"))).lastModified().date();
  EXPECT_EQ(boxes.texts,
            QStringList{"Pomaret Ver2.9\n郵便番号データ " + today.toString("yyyy年M月d日")});
  // A set without a recorded date names none.
  QFile::remove(QString::fromStdString(data.File("postal-date.txt")));
  boxes.texts.clear();
  window.DisplayVerClick();
  EXPECT_EQ(boxes.texts, QStringList{"Pomaret Ver2.9"});
}

TEST_F(MainWindowTest, UpdateWhileAnotherBuildRunsSaysSoAndKeepsTheDialogUsable) {
  AnswerNextModal([](QWidget* d) { d->close(); });  // no launchers
  TForm_devav_az window(settings);
  // An exclusive hold on the build lock, taken with zero wait, stands in for another running
  // build.
  const FileLock other = FileLock::Acquire(data.File(files::kBuildLock), FileLock::Mode::Exclusive,
                                           std::chrono::milliseconds(0));
  ASSERT_TRUE(other.Held());
  QString status;
  bool enabled = false, open = false;
  AnswerNextModal([&](QWidget* d) {
    auto* dialog = qobject_cast<TForm_file_kosin*>(d);
    ASSERT_NE(dialog, nullptr);
    dialog->Button_kaisi->click();  // waits the whole ten seconds for the other build
    status = dialog->Label_display->text();
    enabled = dialog->Button_kaisi->isEnabled();
    open = dialog->isVisible();
    dialog->close();
  });
  window.sakuin_kosinClick();
  EXPECT_EQ(status, "別の索引ファイル更新が実行中です");
  EXPECT_TRUE(enabled);
  EXPECT_TRUE(open) << "the dialog stays for another try";
  EXPECT_EQ(boxes.texts, QStringList{"郵便番号データの登録を開始します"});
  // A grid with more than one row shows that the previous set was reopened after the failed try.
  EXPECT_GT(window.FYubinGrid()->RowCount(), 1) << "the set it had is open again";
}

TEST_F(MainWindowTest, ACancelledUpdateLeavesTheFieldsAndTheMessageAsTheyWere) {
  AnswerNextModal([](QWidget* d) { d->close(); });  // no launchers
  TForm_devav_az window(settings);
  window.Edit_Kobetu->setText("本町");
  window.Edit_ErrMessege->setText("該当なし");  // what the last search said
  // Closing the update dialog without starting it cancels the update. The prefecture list is
  // reopened, and the fields and message stay untouched.
  AnswerNextModal([](QWidget* d) { d->close(); });
  window.sakuin_kosinClick();
  EXPECT_EQ(Column(*window.FYubinGrid(), 1).size(), 47u) << "the list of prefectures, reopened";
  EXPECT_EQ(window.Edit_Kobetu->text(), "本町");
  EXPECT_EQ(window.Edit_ErrMessege->text(), "該当なし");
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join("|").toStdString();
}

}  // namespace
}  // namespace pomaret::test
