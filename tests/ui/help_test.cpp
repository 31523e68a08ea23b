// The help's examples are what the window does with them: a reading that fits the prefecture
// field, a floor kept in the address as the display shows and copies it.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include "lookup/address_notes.h"
#include "platform/codepage.h"
#include "window_driver.h"

namespace pomaret::test {
namespace {

// Reads the help page from the docs folder beside the sample data. A failed open is recorded as a
// failure, and the empty text that follows makes the callers' own checks fail too.
QString HelpText() {
  QFile file(QStringLiteral(POMARET_SAMPLE_DIR "/../docs/help/Marvosk.html"));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
  return QString::fromUtf8(file.readAll());
}

using HelpTest = WindowTest;

TEST_F(HelpTest, ThePrefectureFieldsExamplesFitItAndSearch) {
  const QString help = HelpText();
  // Takes the rest of the first list item for the prefecture field, up to the end of its line.
  // Each <code> element in it is one example.
  const QRegularExpression line(QStringLiteral("<li>「都道府県」欄：[^\n]*"));
  const QString examples = line.match(help).captured();
  ASSERT_FALSE(examples.isEmpty());
  QStringList codes;
  for (const QRegularExpressionMatch& m :
       QRegularExpression(QStringLiteral("<code>([^<]*)</code>")).globalMatch(examples)) {
    codes << m.captured(1);
  }
  ASSERT_GE(codes.size(), 3);
  for (const QString& example : codes) {
    SCOPED_TRACE(example.toStdString());
    Type(window->Edit_Todoufuken, example);
    EXPECT_EQ(window->Edit_Todoufuken->text(), example) << "typed whole";
    Tab();
    Tab();
    Tab();
    EXPECT_GT(DataRows(), 0);
  }
}

TEST_F(HelpTest, AFloorReadsAsTheAddressDisplayShowsIt) {
  const std::string town = Utf8ToCp932("中央アエル（１階）");
  // The expected help row is built from what TownNamesWithoutNotes makes of the town in 仙台市青葉区.
  // The help must therefore show that same text after the prefecture and city, followed by an
  // opening parenthesis.
  const std::vector<std::string> place = TownNamesWithoutNotes({town}, Utf8ToCp932("仙台市青葉区"));
  ASSERT_EQ(place.size(), 1u);
  const QString row = QStringLiteral("<tr><td>中央アエル（１階）</td><td>宮城県仙台市青葉区") +
                      QString::fromStdString(Cp932ToUtf8(place[0])) + QStringLiteral("（");
  EXPECT_TRUE(HelpText().contains(row)) << row.toStdString();
}

}  // namespace
}  // namespace pomaret::test
