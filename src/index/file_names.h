// Names of the index files inside the data directory.
#pragma once

namespace pomaret::files {

inline constexpr const char* kTodoufuken = "todofuk.uda";
inline constexpr const char* kSichoson = "sithyoso.uda";
inline constexpr const char* kKobetu = "kobetu.uda";
inline constexpr const char* kZyusyo = "jyusyo.uda";
inline constexpr const char* kZyusyoSakuin = "jyu_sak.uda";
inline constexpr const char* kYomiSakuin = "yomi_sak.uda";
inline constexpr const char* kKobetuMeiSakuin = "kobe_sak.uda";
inline constexpr const char* kYubinBango = "ban_sak.uda";
inline constexpr const char* kWork = "work.uda";

// The eight files of an index set, in the order they are opened.
inline constexpr const char* kIndexSet[] = {kTodoufuken,      kSichoson,     kKobetu,
                                            kZyusyo,          kZyusyoSakuin, kYomiSakuin,
                                            kKobetuMeiSakuin, kYubinBango};

// The date of the data the set was made from (data_date.h), put in place with the eight files.
inline constexpr const char* kDataDate = "postal-date.txt";
// The whole text of every entry (zenbun_file.h), which the answers hand on; a set may lack it.
inline constexpr const char* kZenbun = "zenbun.uda";
// Every file a build puts in place at once.
inline constexpr const char* kBuiltFiles[] = {
    kTodoufuken, kSichoson,        kKobetu,     kZyusyo,   kZyusyoSakuin,
    kYomiSakuin, kKobetuMeiSakuin, kYubinBango, kDataDate, kZenbun};

// A build writes each file under its name with this suffix, and creates the marker before it
// renames them into place: while the marker exists, the suffixed file of a name, where there is
// one, is the one of the complete set.
inline constexpr const char* kTemporarySuffix = ".new";
inline constexpr const char* kCommitMarker = "index-set.commit";

// Lock files, which stay in the directory for good. A build holds the build lock for its whole
// run, so that only one build at a time writes there. The replace lock is held exclusively while a
// set is put in place and shared while a reader opens the set, so a reader gets eight files of one
// committed build.
inline constexpr const char* kBuildLock = "index-set.build-lock";
inline constexpr const char* kReplaceLock = "index-set.replace-lock";

// How long a build waits for another build of the same directory, and a reader or a commit for
// the replace lock, before giving up.
inline constexpr int kLockWaitMs = 10000;

}  // namespace pomaret::files
