// 一括検索 as the user meets it: the dialog on files written for the test, over the sample set,
// beside a live main window; its batch running while the user closes the dialog or the window.
#include "ui/batch_dialog.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QTableWidget>
#include <QTest>
#include <QTranslator>
#include <QWindow>
#include <algorithm>
#include <filesystem>

#include "support/temp_dir.h"
#include "ui/batch_texts.h"
#include "ui/qt_translation.h"
#include "window_driver.h"

namespace pomaret::test {
namespace {

// Answers every question box with `answer` and keeps what was asked.
class QuestionAnswers {
 public:
  // The hook captures this, so the object must outlive every question asked. Each question is
  // recorded before the current answer is returned.
  QuestionAnswers() {
    SetQuestionBoxHook([this](const QString& text) {
      asked.push_back(text);
      return answer;
    });
  }
  // Clears the hook so that later question boxes do not call into a destroyed object.
  ~QuestionAnswers() { SetQuestionBoxHook(nullptr); }
  bool answer = true;
  QStringList asked;
};

// Writes batch input files into a per-test directory, opens them through the main window that
// WindowTest provides, and answers every question box through questions.
class BatchDialogTest : public WindowTest {
 protected:
  // Writes the file, then opens it in the window, and returns whatever batch dialog the window
  // holds afterwards.
  BatchDialog* Open(const std::string& name, const std::string& text) {
    WriteFile(files.File(name), text);
    EXPECT_TRUE(window->OpenBatch(QString::fromStdString(files.File(name))));
    return window->Batch();
  }
  static bool Finish(BatchDialog* dialog) {
    // Runs the event loop until the batch stops, for up to 60 seconds; returns false on timeout.
    return QTest::qWaitFor([dialog] { return !dialog->Running(); }, 60000);
  }
  // The result's temporary files beside it.
  int Temporaries(const std::string& result) const {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(files.path())) {
      // rfind at position 0 is a prefix test: any name that continues result with a dot is
      // counted, but the result file itself is not.
      n += e.path().filename().string().rfind(result + ".", 0) == 0;
    }
    return n;
  }
  std::vector<QString> Listed(BatchDialog* dialog) const {
    std::vector<QString> texts;
    for (int i = 0; i < dialog->NeedsLook->count(); ++i) {
      texts.push_back(dialog->NeedsLook->item(i)->text());
    }
    return texts;
  }

  TempDir files;
  QuestionAnswers questions;
};

// Long enough that the batch is still under way when the user closes.
std::string LongList() {
  std::string text = "住所\n";
  for (int i = 0; i < 400000; ++i) text += "東京都千代田区丸の内1-1\n";
  return text;
}

TEST_F(BatchDialogTest, ClosingTheDialogOrTheWindowWhileABatchRunsAsksStopsAndCleansUp) {
  const std::string result = "list_郵便番号.csv";
  // Escape and the title bar's close both ask; told to go on, the batch goes on.
  for (const bool escape : {true, false}) {
    BatchDialog* dialog = Open("list.csv", LongList());
    dialog->Run();
    // One temporary file beside the result shows the batch is writing, so the close that follows
    // happens mid-run.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Temporaries(result) == 1; }, 20000));
    // Answering no first means the close is refused and the batch must keep running.
    questions.answer = false;
    questions.asked.clear();
    if (escape) {
      QTest::keyClick(dialog, Qt::Key_Escape);
    } else {
      dialog->close();
    }
    EXPECT_EQ(questions.asked, QStringList{batch_text::kStopQuestion});
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->Running());
    questions.answer = true;
    // The QPointer becomes null when the dialog is deleted, which is how the test sees that the
    // dialog closed.
    QPointer<BatchDialog> alive(dialog);
    if (escape) {
      QTest::keyClick(dialog, Qt::Key_Escape);
    } else {
      dialog->close();
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, 5000));
    // A stopped batch leaves neither its temporary file nor a partial result.
    EXPECT_EQ(Temporaries(result), 0);
    EXPECT_FALSE(std::filesystem::exists(files.File(result)));
  }

  // Quitting asks the same, then stops the batch and keeps the session's settings.
  BatchDialog* dialog = Open("list.csv", LongList());
  QPointer<BatchDialog> alive(dialog);
  dialog->Run();
  ASSERT_TRUE(QTest::qWaitFor([&] { return Temporaries(result) == 1; }, 20000));
  // A setting changed during the run lets the test check that quitting still saves the session's
  // settings.
  window->Edit_Todoufuken->setText(QStringLiteral("東京都"));
  questions.asked.clear();
  questions.answer = false;
  // The refused quit makes close return false and leaves the batch running.
  EXPECT_FALSE(window->close());
  EXPECT_TRUE(dialog->Running());
  questions.answer = true;
  EXPECT_TRUE(window->close());
  // Two questions were asked, one for each close attempt.
  EXPECT_EQ(questions.asked.size(), 2);
  EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, 5000));
  EXPECT_EQ(Temporaries(result), 0);
  EXPECT_EQ(SettingsValues()[QStringLiteral("Todoufuken")], QStringLiteral("東京都"));
}

TEST_F(BatchDialogTest, TheColumnAndTheHeaderAreProposedByWhatTheRowsHold) {
  BatchDialog* dialog = Open("two.csv",
                             "名前,住所1,住所2\n"
                             "山田,東京都千代田区丸の内1-1,丸の内ビル3F\n"
                             "佐藤,北海道札幌市中央区本町2-3,\n");
  // Index 1 is 住所1, the first column whose data rows hold addresses.
  EXPECT_EQ(dialog->Column->currentIndex(), 1);
  EXPECT_TRUE(dialog->HeaderRow->isChecked());
  EXPECT_FALSE(dialog->ColumnNote->isVisibleTo(dialog));

  dialog = Open("place.csv", "会社,所在地\nA社,東京都千代田区霞が関3-1\n");
  EXPECT_EQ(dialog->Column->currentIndex(), 1);
  // Nothing that reads as an address: the dialog says so instead of taking column 1 quietly.
  dialog = Open("codes.csv", "会社,所在地\nA社,1000005\n");
  EXPECT_TRUE(dialog->ColumnNote->isVisibleTo(dialog));
  EXPECT_EQ(dialog->ColumnNote->text(), batch_text::kNoAddressColumn);

  // A plain list keeps its first address.
  dialog = Open("plain.txt", "東京都千代田区丸の内1-1\n北海道札幌市中央区本町\n");
  // The first line is itself an address, so no header is assumed and both lines are previewed as
  // data.
  EXPECT_FALSE(dialog->HeaderRow->isChecked());
  EXPECT_EQ(dialog->Preview->rowCount(), 2);
  dialog->Run();
  ASSERT_TRUE(Finish(dialog));
  // Each output row repeats the input, then adds the code, prefecture, municipality, town, rest of
  // the address, verdict, candidate count and message.
  EXPECT_EQ(ReadFile(files.File("plain_郵便番号.csv")),
            "東京都千代田区丸の内1-1,100-0005,東京都,千代田区,丸の内,1-1,見つかった,1,\n"
            "北海道札幌市中央区本町,060-0011,北海道,札幌市中央区,本町,,見つかった,1,\n");

  // The user can always say the first row is data.
  dialog = Open("nohead.csv", "名前,場所\n山田,東京都千代田区丸の内1-1\n");
  ASSERT_TRUE(dialog->HeaderRow->isChecked());
  // Unchecking the header box turns 名前,場所 into a data row, which is searched and reported as not
  // found.
  dialog->HeaderRow->click();
  EXPECT_EQ(dialog->Preview->rowCount(), 2);
  EXPECT_EQ(dialog->Column->currentIndex(), 1);
  dialog->Run();
  ASSERT_TRUE(Finish(dialog));
  EXPECT_EQ(ReadFile(files.File("nohead_郵便番号.csv")),
            "名前,場所,,,,,,見つからない,0,該当なし\n"
            "山田,東京都千代田区丸の内1-1,100-0005,東京都,千代田区,丸の内,1-1,見つかった,1,\n");
}

TEST_F(BatchDialogTest, TheBarShowsTheShareReadOnlyGrowingAndAFailedFileNoFullBar) {
  std::string text = "住所\n";
  while (text.size() < 400000) text += "東京都千代田区丸の内1-1\n";
  // An unclosed quote on the last line breaks the CSV, so the batch fails only after reading
  // nearly everything.
  BatchDialog* dialog = Open("grow.csv", text + "\"never closed\n");
  std::vector<int> values;
  QObject::connect(dialog->Progress, &QProgressBar::valueChanged,
                   [&](int v) { values.push_back(v); });
  dialog->Run();
  ASSERT_TRUE(Finish(dialog));
  // The last value is left out because a failure changes the bar. The values before it must never
  // decrease.
  std::vector<int> shown(values.begin(), values.end() - (values.empty() ? 0 : 1));
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
  EXPECT_LT(dialog->Progress->value(), 0) << "no share stands beside a failure";
  // rows counts every newline-ended line including the header, so the broken line that follows
  // them is line rows + 1.
  const std::size_t rows = std::count(text.begin(), text.end(), '\n');
  EXPECT_EQ(dialog->Summary->text(),
            batch_text::kFailed.arg(QStringLiteral("CSVの%1行目が崩れています（引用符の位置が"
                                                   "違うか、閉じていません）")
                                        .arg(rows + 1)));

  // A file gone before the start is said to be gone, in Japanese.
  dialog = Open("gone.csv", "住所\n東京都千代田区丸の内1-1\n");
  // The file is removed after the dialog has opened it, so the run itself is what fails to read
  // it.
  std::filesystem::remove(files.File("gone.csv"));
  dialog->Run();
  ASSERT_TRUE(Finish(dialog));
  EXPECT_EQ(dialog->Summary->text(),
            batch_text::kFailed.arg(QStringLiteral("ファイルを読み込めません: ") +
                                    QString::fromStdString(files.File("gone.csv"))));
}

TEST_F(BatchDialogTest, TheResultAndTheListSpeakJapaneseAndCountRowsAsTheFileDoes) {
  // One row is meant for each verdict group: 甲 found, 乙 with several candidates, 丙 not found, and
  // 丁 empty, so it cannot be searched.
  BatchDialog* dialog = Open("mix.csv",
                             "名前,住所\n"
                             "甲,東京都千代田区丸の内1-1\n"
                             "乙,本町\n"
                             "丙,架空県架空市\n"
                             "丁,\n");
  dialog->Run();
  ASSERT_TRUE(Finish(dialog));
  const std::string out = ReadFile(files.File("mix_郵便番号.csv"));
  EXPECT_EQ(out.substr(0, out.find('\n')),
            "名前,住所,郵便番号,都道府県,市区町村,町域,以降の住所,判定,候補数,メッセージ");
  for (const char* group : {"見つかった", "候補が複数", "見つからない", "検索できない"}) {
    EXPECT_NE(out.find(std::string(",") + group + ","), std::string::npos) << group;
  }
  const std::vector<QString> listed = Listed(dialog);
  ASSERT_EQ(listed.size(), 3u);
  EXPECT_TRUE(listed[0].startsWith(QStringLiteral("3行目  本町  （候補")))
      << listed[0].toStdString();
  EXPECT_TRUE(listed[1].startsWith(QStringLiteral("4行目  架空県架空市  （見つからない")))
      << listed[1].toStdString();
  EXPECT_EQ(listed[2], QStringLiteral("5行目    （検索できない: 住所が空です）"));

  // A list longer than it shows says so.
  std::string many = "住所\n";
  for (int i = 0; i < 1200; ++i) many += "架空県架空市\n";
  dialog = Open("many.csv", many);
  dialog->Run();
  ASSERT_TRUE(Finish(dialog));
  // 1,200 unfound rows: the list stops at 1,000, and the note gives both counts with thousands
  // separators.
  EXPECT_EQ(dialog->NeedsLook->count(), 1000);
  EXPECT_TRUE(dialog->ListNote->isVisibleTo(dialog));
  EXPECT_EQ(dialog->ListNote->text(),
            batch_text::kListCut.arg(QStringLiteral("1,200"), QStringLiteral("1,000")));
}

TEST_F(BatchDialogTest, AnExistingResultIsReplacedOnlyWhenTheUserSaysSo) {
  WriteFile(files.File("keep_郵便番号.csv"), "mine\n");
  BatchDialog* dialog = Open("keep.csv", "住所\n東京都千代田区丸の内1-1\n");
  questions.answer = false;
  dialog->Run();
  // Refusing the overwrite means Run returns without starting, and the existing file stays as it
  // was.
  EXPECT_FALSE(dialog->Running());
  EXPECT_EQ(questions.asked, QStringList{batch_text::kOverwrite.arg(
                                 QString::fromStdString(files.File("keep_郵便番号.csv")))});
  EXPECT_EQ(ReadFile(files.File("keep_郵便番号.csv")), "mine\n");
  questions.answer = true;
  dialog->Run();
  ASSERT_TRUE(Finish(dialog));
  EXPECT_NE(ReadFile(files.File("keep_郵便番号.csv")), "mine\n");
}

TEST_F(BatchDialogTest, TheDialogStandsBesideTheWindowWhichAListedRowBringsForward) {
  BatchDialog* dialog = Open("look.csv", "住所\n本町\n");
  dialog->Run();
  ASSERT_TRUE(Finish(dialog));
  // Not a window of the main window's: the window system keeps no transient above its owner.
  ASSERT_TRUE(dialog->windowHandle());
  EXPECT_EQ(dialog->windowHandle()->transientParent(), nullptr);

  QWidget stand;
  stand.setGeometry(20, 40, 200, 150);
  dialog->resize(300, 200);
  // PlaceBeside puts the dialog to the right of the stand's frame, level with its top.
  dialog->PlaceBeside(stand);
  EXPECT_GE(dialog->x(), stand.frameGeometry().right());
  EXPECT_EQ(dialog->y(), stand.frameGeometry().top());

  dialog->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
  ASSERT_EQ(dialog->NeedsLook->count(), 1);
  const QRect row = dialog->NeedsLook->visualItemRect(dialog->NeedsLook->item(0));
  // Clicking the listed row hands its address to the main window, which comes forward and lists 本町
  // in every prefecture.
  QTest::mouseClick(dialog->NeedsLook->viewport(), Qt::LeftButton, {}, row.center());
  EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
  EXPECT_GT(DataRows(), 1) << "本町 of every prefecture listed";
}

TEST_F(BatchDialogTest, TheFileDialogOpensWhereTheUserKeepsFilesAndTheMenuHasItsKey) {
  const auto actions = window->findChildren<QAction*>();
  const auto batch = std::find_if(actions.begin(), actions.end(), [](QAction* a) {
    return a->text() == QStringLiteral("一括検索(&B)…");
  });
  ASSERT_NE(batch, actions.end());

  WriteFile(files.File("pick.csv"), "住所\n本町\n");
  QString first, second;
  // The file chooser is modal, and AnswerNextModal acts on it once it opens, before trigger
  // returns.
  AnswerNextModal([&](QWidget* modal) {
    auto* chooser = qobject_cast<QFileDialog*>(modal);
    ASSERT_TRUE(chooser);
    first = chooser->directory().absolutePath();
    chooser->selectFile(QString::fromStdString(files.File("pick.csv")));
    static_cast<QDialog*>(chooser)->accept();
  });
  (*batch)->trigger();
  ASSERT_TRUE(window->Batch());
  AnswerNextModal([&](QWidget* modal) {
    auto* chooser = qobject_cast<QFileDialog*>(modal);
    ASSERT_TRUE(chooser);
    second = chooser->directory().absolutePath();
    chooser->reject();
  });
  (*batch)->trigger();
  // The first open starts in the home folder; the second starts in the folder where the chosen
  // file was.
  EXPECT_EQ(first, QDir::homePath()) << "not the data folder";
  EXPECT_EQ(second, QString::fromStdString(files.path()));
}

TEST(QtTranslationTest, QtsOwnTextsAreJapanese) {
  ASSERT_TRUE(InstallQtTranslation(*QCoreApplication::instance()))
      << "Debian's qt6-translations-l10n holds qtbase_ja.qm";
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("キャンセル"));
  // Removes and deletes the installed translators so that later tests in the same process see Qt's
  // untranslated texts.
  for (QTranslator* t : QCoreApplication::instance()->findChildren<QTranslator*>()) {
    QCoreApplication::removeTranslator(t);
    delete t;
  }
}

}  // namespace
}  // namespace pomaret::test
