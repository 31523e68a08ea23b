// A start in a folder without a single index file asks one question instead of showing a box per
// missing file; a folder missing only some files keeps those boxes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "builder/builder_texts.h"
#include "index/file_names.h"
#include "index/reader_texts.h"
#include "lookup/yubin_grid.h"
#include "platform/qt/qt_text.h"
#include "ui/main_window.h"
#include "ui/ui_texts.h"
#include "ui_fixture.h"

namespace pomaret::test {
namespace {

class FirstBuildTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A later start: the settings exist, so the launcher dialog stays away.
    WriteSettings({{"CurrentDir", QString::fromStdString(data.path())}, {"NoCopy", "1"}});
  }
  void TearDown() override { SetQuestionBoxHook(nullptr); }

  void PutSampleCsv() {
    for (const char* name : {"ken_all.csv", "jigyosyo.csv"}) {
      WriteFile(data.File(name), ReadFile(std::string(POMARET_SAMPLE_DIR) + "/" + name));
    }
  }
  int IndexFiles() const {
    int n = 0;
    for (const char* name : files::kIndexSet) n += FileExists(data.File(name));
    return n;
  }
  // Answers every question with `answer`, counting them.
  void Answer(bool answer) {
    SetQuestionBoxHook([this, answer](const QString& text) {
      questions << text;
      return answer;
    });
  }

  TempDir data;
  WorkingDirectory cwd{data.path()};
  MessageBoxRecorder boxes;
  SettingsRegistryFactory settings;
  QStringList questions;
};

TEST_F(FirstBuildTest, OneEnterOnTheQuestionBuildsTheSetAndListsThePrefectures) {
  PutSampleCsv();
  int answered = 0;
  QString asked;
  AnswerNextModal(
      [&asked](QWidget* box) {
        asked = box->property("text").toString();
        QTest::keyClick(box, Qt::Key_Return);
      },
      &answered);
  TForm_devav_az window(settings);
  EXPECT_EQ(answered, 1);
  EXPECT_EQ(asked, ui_text::kNoIndexQuestion);
  EXPECT_EQ(IndexFiles(), 8);
  ASSERT_TRUE(window.YubinGridReady());
  const TYubinGrid& grid = *window.FYubinGrid();
  ASSERT_GT(grid.RowCount(), 1);
  EXPECT_EQ(FromCp932(grid.Cells(1, 1)), "北海道");
  EXPECT_EQ(window.Edit_ErrMessege->text(), "");
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join("|").toStdString();
}

TEST_F(FirstBuildTest, DecliningOpensTheWindowWithoutABoxAndWithoutFiles) {
  PutSampleCsv();
  Answer(false);
  TForm_devav_az window(settings);
  EXPECT_EQ(questions, QStringList{ui_text::kNoIndexQuestion});
  EXPECT_EQ(IndexFiles(), 0);
  EXPECT_TRUE(window.YubinGridReady());
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join("|").toStdString();
  EXPECT_EQ(window.Edit_ErrMessege->text(), ui_text::kNoIndexHint) << "says where to build";
}

TEST_F(FirstBuildTest, ABuildWithNoInputSaysWhyInOneBox) {
  Answer(true);  // no CSV, no archive, and no carried archives beside the test program
  TForm_devav_az window(settings);
  EXPECT_EQ(IndexFiles(), 0);
  EXPECT_EQ(boxes.texts, QStringList{FromCp932(builder_text::kNoKenAll)});
  EXPECT_EQ(window.Edit_ErrMessege->text(), ui_text::kNoIndexHint);
}

TEST_F(FirstBuildTest, AFolderMissingSomeFilesKeepsItsMessagesAndAsksNothing) {
  BuildSampleSet(data.path());
  std::remove(data.File(files::kYubinBango).c_str());
  Answer(true);
  TForm_devav_az window(settings);
  EXPECT_TRUE(questions.isEmpty());
  EXPECT_EQ(IndexFiles(), 7);
  EXPECT_EQ(boxes.texts, QStringList{FromCp932(reader_text::kOpenYubinBango)});
}

}  // namespace
}  // namespace pomaret::test
