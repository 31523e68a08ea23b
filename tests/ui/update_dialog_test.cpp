// The update dialog's download button against a server on 127.0.0.1 that the test runs: the
// build after a good download, a failure on the label, and the cancel button mid-download.
#include "ui/update_dialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <filesystem>

#include "builder/builder_texts.h"
#include "platform/qt/qt_text.h"
#include "support/published_archives.h"
#include "ui/ui_texts.h"
#include "ui_fixture.h"
#include "update/update_texts.h"

namespace pomaret::test {
namespace {

class UpdateDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildSampleSet(data.path());
    // The folder's CSV file differs from the one served, so that its replacement shows; what is
    // served has the published data's shape, which an update checks.
    newKenAll = PublishedShapeKenAll();
    ServePublishedArchives(server, newKenAll, PublishedShapeJigyosyo(), "/k.zip", "/j.zip");
    server.Serve("/stall.zip", HangingReply());
  }
  void UseMirror(const std::string& kenAll) {
    WriteSettings({{"CurrentDir", QString::fromStdString(data.path())},
                   {"KenAllUrl", QString::fromStdString(server.Url(kenAll))},
                   {"JigyosyoUrl", QString::fromStdString(server.Url("/j.zip"))}});
  }

  TempDir data;
  WorkingDirectory cwd{data.path()};
  MessageBoxRecorder boxes;
  SettingsRegistryFactory settings;
  HttpTestServer server;
  std::string newKenAll;
};

TEST_F(UpdateDialogTest, AGoodDownloadBuildsFromTheNewDataAndCloses) {
  UseMirror("/k.zip");
  TForm_file_kosin dialog(settings, FileSystem::Default(), nullptr);
  dialog.Button_download->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(dialog.Built());
  EXPECT_EQ(ReadFile(data.File("ken_all.csv")), newKenAll);
  EXPECT_EQ(boxes.texts,
            (QStringList{FromCp932(builder_text::kStart), FromCp932(builder_text::kDoneBoth)}));
}

TEST_F(UpdateDialogTest, FailuresShowOnTheLabelAndChangeNothing) {
  enum class Stop { None, CancelButton, CloseDialog };
  const struct {
    const char* path;
    std::string label;
    Stop stop;
  } cases[] = {
      {"/missing.zip",
       Cp932ToUtf8(update_text::kHttpError) + server.Url("/missing.zip") + " (HTTP 404)",
       Stop::None},
      {"/stall.zip", Cp932ToUtf8(update_text::kCancelled), Stop::CancelButton},
      {"/stall.zip", Cp932ToUtf8(update_text::kCancelled), Stop::CloseDialog},
  };
  for (const auto& c : cases) {
    UseMirror(c.path);
    const auto before = Snapshot(data.path());
    TForm_file_kosin dialog(settings, FileSystem::Default(), nullptr);
    dialog.show();
    bool cancelShown = false;
    if (c.stop != Stop::None) {
      // While the download hangs: the download must keep the cancel button and the close heard.
      QTimer::singleShot(300, &dialog, [&] {
        cancelShown = !dialog.Button_cancel->isHidden() && !dialog.Progress_download->isHidden();
        c.stop == Stop::CancelButton ? dialog.Button_cancel->click() : (void)dialog.close();
      });
    }
    dialog.Button_download->click();
    EXPECT_EQ(dialog.isVisible(), c.stop != Stop::CloseDialog) << c.path;
    EXPECT_FALSE(dialog.Built());
    EXPECT_EQ(dialog.Label_display->text().remove(QChar(0x200B)).toStdString(),
              c.label + "\n" + ui_text::kIndexUnchanged.toStdString())
        << c.path;
    EXPECT_EQ(cancelShown, c.stop != Stop::None) << c.path;
    EXPECT_TRUE(dialog.Button_download->isEnabled()) << c.path;
    EXPECT_TRUE(dialog.Button_cancel->isHidden()) << c.path;
    EXPECT_NE(dialog.result(), QDialog::Accepted) << c.path;
    EXPECT_TRUE(boxes.texts.isEmpty()) << c.path << boxes.texts.join("|").toStdString();
    EXPECT_EQ(Snapshot(data.path()), before) << c.path;
  }
}

}  // namespace
}  // namespace pomaret::test
