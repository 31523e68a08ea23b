// The readers that step to the next record, and the two by computed position.
#include "index/index_readers.h"
#include "index/reader_texts.h"
#include "index/record_reading.h"

namespace pomaret {

namespace t = reader_text;

// ReadNextRecord reads from wherever the stream stands, so each of these six continues from the
// record that the last search, lookup or read of the same group left the stream behind. At the
// file's end it sets Eof and leaves Rec as it was.
void IndexReaders::Sub_GetNextTodoufuken_Rec() {
  ReadNextRecord(TodoufukenReader, sink_, t::kNextTodoufukenRead);
}
void IndexReaders::Sub_GetNextSichoson_Rec() {
  ReadNextRecord(SichosonReader, sink_, t::kNextSichosonRead);
}
void IndexReaders::Sub_GetNextZyusyoSakuin_Rec() {
  ReadNextRecord(ZyusyoSakuinReader, sink_, t::kNextZyusyoSakuinRead);
}
void IndexReaders::Sub_GetNextYomiSakuin_Rec() {
  ReadNextRecord(YomiSakuinReader, sink_, t::kNextYomiSakuinRead);
}
void IndexReaders::Sub_GetNextKobetuMei_Sakuin_Rec() {
  ReadNextRecord(KobetuMeiSakuinReader, sink_, t::kNextKobetuMeiSakuinRead);
}
void IndexReaders::Sub_GetNextYubinBango_Rec() {
  ReadNextRecord(YubinBangoReader, sink_, t::kNextYubinBangoRead);
}

// ReadDirectRecord reads record Target at (Target - 1) * RecLen. For example, Target 3 with RecLen
// 40 reads at byte 80. A record there whose RecNo differs reports the wrong-number text with that
// number and sets NotFound.
void IndexReaders::sub_GetSichosonDirect_rec() {
  ReadDirectRecord(SichosonReader, sink_, t::kSichosonDirectRead, t::kSichosonDirectWrongNo);
}
void IndexReaders::sub_GetKobetuDirect_rec() {
  ReadDirectRecord(KobetuReader, sink_, t::kKobetuDirectRead, t::kKobetuDirectWrongNo);
}

}  // namespace pomaret
