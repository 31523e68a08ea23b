// Search input and navigation: the five fields' exit handlers, the start and back buttons, the area
// search, and how the window shows the outcome of every search.
#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

#include "lookup/lookup_query.h"
#include "lookup/lookup_session.h"
#include "lookup/lookup_texts.h"
#include "lookup/yubin_grid.h"
#include "platform/qt/qt_text.h"
#include "ui/grid_view.h"
#include "ui/main_window.h"
#include "ui/ui_texts.h"

namespace pomaret {

namespace {

// The hint the message field gives after a search that found rows: none for a clear answer.
QString ResolutionHint(const AddressResolution& resolution) {
  if (resolution.codeDisagrees) return ui_text::kAddressOverCode;
  if (!resolution.readAs.empty()) return FromCp932(resolution.readAs);
  switch (resolution.kind) {
    case MatchKind::ExactTown:
    case MatchKind::TownByNote:
    case MatchKind::ShortenedTown:
    case MatchKind::Reading:
    case MatchKind::Office:
    case MatchKind::OldMunicipality:
    case MatchKind::Variant:
    case MatchKind::Corrected:
    case MatchKind::WardAlone:
    case MatchKind::OfficeNamed:
      return resolution.ambiguous() ? ui_text::kSeveralGoodRows : QString();
    default:
      return {};
  }
}

}  // namespace

QColor TForm_devav_az::SilverColour() { return QColor(192, 192, 192); }

void TForm_devav_az::WireSearchInput() {
  focusConnection_ = connect(qApp, &QApplication::focusChanged, this, &TForm_devav_az::FocusMoved);
  connect(Button_Kaisi, &QPushButton::clicked, this, &TForm_devav_az::Button_KaisiClick);
  connect(Button_Buk, &QPushButton::clicked, this, &TForm_devav_az::Button_BukClick);
}

void TForm_devav_az::FocusMoved(QWidget* old, QWidget* now) {
  // Leaving a field means the focus went to another control of this window: the window losing
  // the focus (now is null or elsewhere) or a menu opening is not leaving it. The focus moves a
  // search makes itself are no exits either: the control left by them was never entered.
  if (handlingExit_ || !old || !now || now->window() != this || qobject_cast<QMenuBar*>(now))
    return;
  void (TForm_devav_az::*handler)() = nullptr;
  if (old == Edit_SakuinData)
    handler = &TForm_devav_az::Edit_SakuinDataExit;
  else if (old == Edit_YubinBango)
    handler = &TForm_devav_az::Edit_YubinBangoExit;
  else if (old == Edit_Todoufuken)
    handler = &TForm_devav_az::Edit_TodoufukenExit;
  else if (old == Edit_Sichoson)
    handler = &TForm_devav_az::Edit_SichosonExit;
  else if (old == Edit_Kobetu)
    handler = &TForm_devav_az::Edit_KobetuExit;
  if (!handler) return;
  handlingExit_ = true;
  (this->*handler)();
  handlingExit_ = false;
}

void TForm_devav_az::SetFieldText(QLineEdit* edit, const QString& text) {
  if (edit->text() != text) edit->setText(text);
}

void TForm_devav_az::SetInputMode(QLineEdit* edit, bool inUse) {
  QPalette p = edit->palette();
  p.setColor(QPalette::Base,
             inUse ? QApplication::palette(edit).color(QPalette::Base) : SilverColour());
  edit->setPalette(p);
  // Out of the Tab cycle, but a click still puts the focus there.
  edit->setFocusPolicy(inUse ? Qt::StrongFocus : Qt::ClickFocus);
}

void TForm_devav_az::FillAreaFieldsFromGrid() {
  SetFieldText(Edit_Todoufuken, FromCp932(Grid().SakuinTodoufuken()));
  SetFieldText(Edit_Sichoson, FromCp932(Grid().SakuinSichoson()));
  SetFieldText(Edit_Kobetu, FromCp932(Grid().SakuinKobetu()));
}

void TForm_devav_az::ShowOutcome(Entry entry) {
  const TYubinGrid& grid = Grid();
  // An address naming what the data lacks lists what there is to pick from, and says so as the
  // searches' own messages do, so that the address stays for the user to correct.
  const bool fromText = entry == Entry::SakuinData || entry == Entry::SakuinDataResult;
  const std::string message =
      !grid.ErrMessege().empty() || !fromText ? grid.ErrMessege() : session_->Lacking();
  const bool error = !message.empty();
  const bool final = !error && grid.RowCount() == 2 && !grid.Cells(0, 1).empty();
  const bool fromCode = entry == Entry::YubinBango;
  const bool fromArea = entry == Entry::Area || entry == Entry::Back;
  QLineEdit* ownField = fromCode ? Edit_YubinBango : fromArea ? Edit_Todoufuken : Edit_SakuinData;

  if (final) {
    Sub_DisplayResult();
    ownField->setFocus();
  } else {
    if (fromCode) {
      SetFieldText(Edit_SakuinData, {});
      SetFieldText(Edit_Todoufuken, {});
      SetFieldText(Edit_Sichoson, {});
      SetFieldText(Edit_Kobetu, {});
    } else {
      // An address that found nothing stays for the user to correct; a drop or paste puts its
      // normalised text there for the same reason.
      if (!error || fromArea) SetFieldText(Edit_SakuinData, {});
      if (error && entry == Entry::SakuinDataResult)
        SetFieldText(Edit_SakuinData, FromCp932(SearchText));
      SetFieldText(Edit_YubinBango, {});
      FillAreaFieldsFromGrid();
    }
    ClearDisplay();
    if (error) {
      ownField->setFocus();
    } else {
      gridView_->setFocus();
    }
  }

  Edit_ErrMessege->setText(error ? FromCp932(message) : ResolutionHint(grid.Resolution()));
  if (entry == Entry::Back) return;
  SetInputMode(Edit_SakuinData, !fromCode && !fromArea);
  SetInputMode(Edit_YubinBango, !fromArea);
}

void TForm_devav_az::Edit_SakuinDataExit() {
  if (Edit_SakuinData->isModified()) {
    const QString text = Edit_SakuinData->text();
    // A lone space is the way back to the unfiltered listing.
    const bool lone = text == QStringLiteral("　") || text == QStringLiteral(" ");
    const LookupQuery query = lone ? LookupQuery::Listing() : LookupQuery::FreeText(ToCp932(text));
    if (!lone) SearchText = query.Text();
    Search(query);
    ShowOutcome(Entry::SakuinData);
  }
  AreaExitPending = false;
}

void TForm_devav_az::Edit_YubinBangoExit() {
  // An emptied code field starts no search.
  if (Edit_YubinBango->isModified() && !Edit_YubinBango->text().isEmpty()) {
    const LookupQuery query = LookupQuery::Code(ToCp932(Edit_YubinBango->text()));
    SetFieldText(Edit_YubinBango, FromCp932(query.Text()));
    SearchText = query.Text();
    Search(query);
    ShowOutcome(Entry::YubinBango);
  }
  AreaExitPending = false;
}

// Moving on from one area field to the next starts no search; the place field or the start
// button does, with all three.
void TForm_devav_az::Edit_TodoufukenExit() { AreaExitPending = true; }
void TForm_devav_az::Edit_SichosonExit() { AreaExitPending = true; }

namespace {
bool AnyModified(std::initializer_list<const QLineEdit*> edits) {
  for (const QLineEdit* e : edits) {
    if (e->isModified()) return true;
  }
  return false;
}
}  // namespace

void TForm_devav_az::Edit_KobetuExit() {
  if (AnyModified({Edit_Todoufuken, Edit_Sichoson, Edit_Kobetu})) Sub_AreaSakuin();
  AreaExitPending = false;
}

void TForm_devav_az::Button_KaisiClick() {
  // The other fields' exit handlers have already searched by the time the button is clicked.
  if (AreaExitPending && AnyModified({Edit_Todoufuken, Edit_Sichoson, Edit_Kobetu}))
    Sub_AreaSakuin();
  AreaExitPending = false;
}

void TForm_devav_az::Sub_AreaSakuin() {
  Search(LookupQuery::Area(ToCp932(Edit_Todoufuken->text()), ToCp932(Edit_Sichoson->text()),
                           ToCp932(Edit_Kobetu->text())));
  // A name the remembered prefecture or municipality keeps out reads as missing from the data;
  // when the whole country has it, the message says where it was looked for.
  const std::string within = session_->AreaLackingPlace();
  ShowOutcome(Entry::Area);
  if (!within.empty()) {
    Edit_ErrMessege->setText(FromCp932(lookup_text::kNoMatch) + QStringLiteral("（") +
                             FromCp932(within) + QStringLiteral("の中）"));
  }
}

void TForm_devav_az::Button_BukClick() {
  // The area fields show the grid's filters after every search, so they tell the level.
  Search(LookupQuery::LevelUp(ToCp932(Edit_Todoufuken->text()), ToCp932(Edit_Sichoson->text()),
                              ToCp932(Edit_Kobetu->text())));
  ShowOutcome(Entry::Back);
}

void TForm_devav_az::Sub_ShowSakuinDataResult() { ShowOutcome(Entry::SakuinDataResult); }

}  // namespace pomaret
