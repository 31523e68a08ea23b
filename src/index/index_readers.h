// The eight reader groups of an open index set and the routines that read them. The routines take
// no arguments: each reads its group's Target or Key and leaves Rec, NotFound and Eof, reporting
// read failures through the message sink.
#pragma once

#include <chrono>
#include <string>
#include <unordered_map>

#include "index/file_names.h"
#include "index/reader_group.h"
#include "index/record_formats.h"
#include "index/zenbun_file.h"
#include "platform/file_system.h"
#include "platform/message_sink.h"
#include "platform/registry.h"

namespace pomaret {

class IndexReaders {
 public:
  // The files are opened through `fs`, the settings read through `registry`.
  IndexReaders(RegistryFactory& registry, MessageSink& sink, FileSystem& fs = FileSystem::Default())
      : registry_(registry), sink_(sink), fs_(fs) {}
  IndexReaders(const IndexReaders&) = delete;
  IndexReaders& operator=(const IndexReaders&) = delete;

  // Opens the eight files of the directory named by CurrentDir; a file that cannot be opened is
  // reported and its group left without a stream (every read of it then reports Eof). The eight
  // come from one committed build: a build putting its set in place is waited for; when it takes
  // longer than the wait, every file is reported as not opened.
  void Sub_OpenSyori();
  // Whether Sub_OpenSyori refuses, with one message, a set whose files do not fit together
  // (set_shape.h); on by default, off for tests of the readers on single files.
  void CheckSetShape(bool check) { checkShape_ = check; }
  // How long Sub_OpenSyori waits for a build putting its set in place.
  void SetOpenWait(std::chrono::milliseconds wait) { openWait_ = wait; }
  // The folder CurrentDir named when Sub_OpenSyori ran; empty before, or when it named none.
  const std::string& Folder() const { return folder_; }
  // True when all eight files are open.
  bool IndexSetOpen() const;

  // By number, checked against the first and the last record. Expects Target. Asked again for a
  // number it found before, it gives that record, and the stream's place, without reading.
  void Sub_GetTodoufuken_Rec();
  void Sub_GetNextTodoufuken_Rec();
  // By number at the computed position. Expect Target.
  void sub_GetSichosonDirect_rec();
  void Sub_GetNextSichoson_Rec();
  void sub_GetKobetuDirect_rec();
  // The record whose KobetuNo equals Target.
  void Sub_GetZyusyo_Rec();
  // The first record not below Target or Key.
  void Sub_GetZyusyoSakuin_Rec();
  void Sub_GetNextZyusyoSakuin_Rec();
  void Sub_GetYomiSakuin_Rec();
  void Sub_GetNextYomiSakuin_Rec();
  void Sub_GetKobetuMei_Sakuin_Rec();
  void Sub_GetNextKobetuMei_Sakuin_Rec();
  void Sub_GetYubinBango_Rec();
  void Sub_GetNextYubinBango_Rec();

  NumberReaderGroup<Todoufuken_Rec> TodoufukenReader;
  NumberReaderGroup<Sichoson_Rec> SichosonReader;
  NumberReaderGroup<Kobetu_Rec> KobetuReader;
  NumberReaderGroup<Zyusyo_Rec> ZyusyoReader;
  NumberReaderGroup<ZyusyoSakuin_Rec> ZyusyoSakuinReader;
  KeyReaderGroup<YomiSakuin_Rec> YomiSakuinReader;
  KeyReaderGroup<KobetuMeiSakuin_Rec> KobetuMeiSakuinReader;
  KeyReaderGroup<YubinBango_Rec> YubinBangoReader;
  // The set's whole text; closed for a set built without it or with one that does not fit.
  ZenbunFile Zenbun;

 private:
  // The opening of the eight files, without the check that they fit together.
  void OpenFiles();
  void CloseAll();
  void SearchTodoufuken();
  // Opens zenbun.uda beside the eight, silently: a set without it answers all the same.
  void OpenZenbun(const std::string& dir, bool commitUnfinished);

  RegistryFactory& registry_;
  MessageSink& sink_;
  FileSystem& fs_;
  std::string folder_;
  std::chrono::milliseconds openWait_{files::kLockWaitMs};
  bool checkShape_ = true;
  // Each prefecture a search of TodoufukenReader found cleanly, by number, with where the search
  // left the stream: a listing asks for the prefecture of every row, among a few dozen. The file
  // does not change while open, so a search for the same number would read the same records and
  // end at the same place.
  struct FoundAt {
    Todoufuken_Rec rec;
    std::int64_t end;
  };
  const TFileStream* todoufukenFoundIn_ = nullptr;
  std::unordered_map<std::uint32_t, FoundAt> todoufukenFound_;
};

}  // namespace pomaret
