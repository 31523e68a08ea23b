// The texts of the 一括検索 dialog, shown as they are; tests compare against these.
#pragma once

#include <QString>

namespace pomaret::batch_text {

inline const QString kTitle = QStringLiteral("一括検索");
inline const QString kChooseFile = QStringLiteral("一括検索するファイル");
// Qt's file dialogs split filters at the double semicolon, so this offers CSV and text files first
// and every file as the second choice.
inline const QString kFileFilter = QStringLiteral("CSV (*.csv *.txt);;すべてのファイル (*)");
// Takes one argument, placed after the colon.
inline const QString kCannotRead = QStringLiteral("読み込めません: %1");
// The ampersand marks the next letter as the Alt shortcut in a Qt caption; the same holds for the
// column and save-as captions.
inline const QString kHeaderRow = QStringLiteral("1行目は見出し(&H)");
inline const QString kColumn = QStringLiteral("住所の列(&A):");
inline const QString kColumnNumber = QStringLiteral("%1列目");
inline const QString kNoAddressColumn =
    QStringLiteral("住所として検索できる列が見つかりません。住所の列を選んでから開始してください");
inline const QString kResult = QStringLiteral("結果:");
inline const QString kSaveAs = QStringLiteral("保存先(&S)...");
inline const QString kSaveAsTitle = QStringLiteral("結果の保存先");
inline const QString kStart = QStringLiteral("開始");
inline const QString kCancel = QStringLiteral("キャンセル");
// The argument is the name of the target that already exists.
inline const QString kOverwrite = QStringLiteral("%1 は既にあります。上書きしますか？");
inline const QString kOverwriteYes = QStringLiteral("上書き");
inline const QString kOverwriteNo = QStringLiteral("やめる");
inline const QString kStopQuestion =
    QStringLiteral("一括検索の途中です。中止しますか？（結果は書き込まれません）");
inline const QString kStopYes = QStringLiteral("中止する");
inline const QString kStopNo = QStringLiteral("続ける");
inline const QString kRunning = QStringLiteral("検索しています…");
inline const QString kCancelled = QStringLiteral("キャンセルしました（結果は書き込んでいません）");
// Takes one argument, the reason, placed after the colon.
inline const QString kFailed = QStringLiteral("一括検索できません: %1");
// Six arguments in order: the row count, four counts (found, several candidates, not found, not
// searchable), then where the result was written.
inline const QString kSummary = QStringLiteral(
    "%1行: 見つかった %2、候補が複数 %3、見つからない %4、検索できない %5\n"
    "%6 に書き込みました");
// The first argument is how many rows need checking, the second how many of them are listed.
inline const QString kListCut = QStringLiteral(
    "確認が必要な %1行のうち、先頭の %2行を表示しています（すべては結果の「判定」列にあります）");
inline const QString kListHint = QStringLiteral("クリックするとメインウィンドウで検索します");
// One listed row: its row in the file as a spreadsheet counts it, the address, why it is listed.
inline const QString kListedRow = QStringLiteral("%1行目  %2  （%3）");
// The argument is a count of candidates.
inline const QString kGoodRows = QStringLiteral("候補%1件");

}  // namespace pomaret::batch_text
